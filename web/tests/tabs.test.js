// Tests of the page open in two tabs at once: each keeps its own game through reloads, a fresh tab is
// offered the most recent game, and a game played on in one tab shows in the other that holds it.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, movesOf, openPage, playMove, serveSite, waitForTurn, watchProblems } from './browser.js';

// The board names of the moves in a tab's move list.
const names = async (page) => (await movesOf(page)).map(({ x, y }) => `${String.fromCharCode(97 + x)}${20 - y}`);

// Another tab of the same browser, opened as a person opens one: nothing cleared. A tab is brought to the
// front before it is played in: a tab behind another draws no frames, and the waits poll on frames.
async function anotherTab(context, origin) {
  const page = await context.newPage();
  const problems = watchProblems(page);
  await page.goto(`${origin}/index.html`);
  await waitForTurn(page, 30_000);
  return { page, problems };
}

test('two tabs never lose a game: each reload finds its own, and a game shared by both follows the other', async () => {
  const site = await serveSite();
  const browser = await launchBrowser();
  try {
    const one = await openPage(browser.context, site.origin);
    await playMove(one.page, { x: 9, y: 10 });
    const oneGame = await names(one.page);
    assert.equal(oneGame[0], 'j10');

    const two = await anotherTab(browser.context, site.origin);
    assert.equal((await movesOf(two.page)).length, 0, 'a fresh tab starts a new game');
    assert.match(await two.page.textContent('#offer-question'), /^Go on with your last game\? 2 moves, Black to move\./);
    await two.page.bringToFront();
    await two.page.click('#offer-leave');
    assert.equal(await two.page.isHidden('#offer'), true);
    const afterFirst = await playMove(two.page, { x: 2, y: 17 });
    // The second move on d4, or beside it where the engine's reply (a tie drawn at random) took d4.
    const second = [
      { x: 3, y: 16 },
      { x: 4, y: 15 },
      { x: 5, y: 14 },
    ].find((s) => !afterFirst.some((m) => m.x === s.x && m.y === s.y));
    await playMove(two.page, second);
    const twoGame = await names(two.page);
    assert.deepEqual([twoGame[0], twoGame[2]], ['c3', `${String.fromCharCode(97 + second.x)}${20 - second.y}`]);

    for (const [tab, game] of [
      [one, oneGame],
      [two, twoGame],
    ]) {
      await tab.page.bringToFront();
      await tab.page.reload();
      await waitForTurn(tab.page, 30_000);
      assert.deepEqual(await names(tab.page), game, "a reload keeps the tab's own game");
    }

    // A third tab goes on with the most recent game; the tab that played it sees each move made there.
    const three = await anotherTab(browser.context, site.origin);
    assert.match(await three.page.textContent('#offer-question'), /4 moves, Black to move/);
    await three.page.bringToFront();
    await three.page.click('#offer-take');
    await three.page.waitForFunction(() => document.querySelectorAll('#move-list .move').length === 4);
    assert.deepEqual(await names(three.page), twoGame);
    const played = await playMove(three.page, { x: 15, y: 4 });
    // Tab two is behind tab three: its wait polls on a timer, not on frames.
    await two.page.waitForFunction((n) => document.querySelectorAll('#move-list .move').length === n, played.length, { polling: 250 });
    assert.deepEqual(await names(two.page), await names(three.page));
    assert.match(await two.page.textContent('#message'), /played on in another tab/);
    await one.page.bringToFront();
    await one.page.reload();
    await waitForTurn(one.page, 30_000);
    assert.deepEqual(await names(one.page), oneGame, 'the first game is still kept');

    for (const { problems } of [one, two, three]) assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    await site.close();
  }
});

// Tests of the advice on the page, from its second engine, in a real browser.
// A line of words for every move, a hint that is drawn and never played, the review of a game
// (progress, verdict colours, a turning point, the graph that takes the player to a move, and Cancel),
// and the threat marks.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { clickSquare, movesOf, openRecord, pagesForTests, psqFile, waitForTurn } from './browser.js';
import { squareName, squareOfName } from '../words.js';

const pages = pagesForTests();
const { open } = pages;

/** Opens a game, its moves named as the board names them ("h10 a1"); the engine does not move until asked. */
async function openGame(page, names) {
  assert.match(await openRecord(page, psqFile(names.split(' ').map(squareOfName))), /^Opened /);
}

const rows = (page, selector) => page.$$eval(`#move-list li ${selector}`, (items) => items.map((item) => item.textContent));

/** The page's second engine: the worker whose address says it gives advice. */
const advisorOf = (page) => page.workers().find((worker) => worker.url().includes('?advice'));

// Black's open three h10-j10; White's stones far off, White to move.
const OPEN_THREE = 'h10 a1 i10 b1 j10';
// White leaves the open three (move 6), Black makes an open four and five.
const LOST_BY_WHITE = 'h10 a1 i10 b1 j10 c1 k10 d1 l10';

test('every move has its line of words, the threats are marked, and the engine panel tells its move first', async () => {
  const page = await open();
  await openGame(page, OPEN_THREE);
  await page.waitForFunction(() => [...document.querySelectorAll('.move-words')].every((w) => w.textContent !== ''));
  assert.deepEqual(await rows(page, '.move-words'), [
    'a quiet move',
    'a quiet move',
    'a quiet move',
    'a quiet move',
    'makes an open three at h10–j10',
  ]);
  await page.check('#show-threats');
  await page.waitForSelector('circle.threat');
  const marks = () => page.$$eval('circle.threat', (all) => all.map((c) => `${c.getAttribute('class')} ${c.dataset.square}`));
  assert.deepEqual(await marks(), ['threat threat-open-four threat-black g10', 'threat threat-open-four threat-black k10']);

  await page.click('#go');
  await page.waitForFunction(() => document.querySelectorAll('#move-list .move').length === 6);
  await waitForTurn(page);
  const [reply] = (await movesOf(page)).slice(-1);
  const name = squareName(reply);
  assert.ok(['g10', 'k10'].includes(name), name);
  await page.waitForFunction(() => document.querySelectorAll('.move-words')[5]?.textContent !== '');
  assert.equal(await page.textContent('#view-words'), `White ${name}: blocks Black's open three at h10–j10.`);
  assert.equal((await rows(page, '.move-words'))[5], "blocks Black's open three at h10–j10");
  // The engine's block leaves a closed three: no mark is left.
  await page.waitForFunction(() => document.querySelectorAll('circle.threat').length === 0);
});

test("a hint marks a square and plays nothing, and the game's engine then decides as if none had been asked", async () => {
  // Black (the person) to move, with two stones in a row.
  const game = 'h10 a1 i10 b1';
  const page = await open();
  await openGame(page, game);
  await page.click('#hint');
  await page.waitForSelector('.hint-mark');
  const hinted = await page.getAttribute('.hint-mark', 'data-square');
  assert.match(await page.textContent('#message'), new RegExp(`^Hint for Black: ${hinted} – .+\\. Searched 7 moves deep\\. It is marked on the board, not played\\.$`));
  assert.equal(await page.locator('#move-list .move').count(), 4);
  assert.equal(await page.locator('circle.stone').count(), 4);

  // The same move on this page and on a fresh one: the engine's reply and its search are the same.
  const replyTo = async (p) => {
    await clickSquare(p, { x: 4, y: 4 });
    await p.waitForFunction(() => document.querySelectorAll('#move-list .move').length === 6);
    await waitForTurn(p);
    return {
      move: (await movesOf(p))[5],
      nodes: await p.textContent('#view-nodes'),
      roots: await p.$$eval('#candidates li', (items) => items.map((li) => li.textContent)),
    };
  };
  const afterHint = await replyTo(page);
  assert.equal(await page.locator('.hint-mark').count(), 0, 'the next move clears the hint');
  const fresh = await open();
  await openGame(fresh, game);
  const expected = await replyTo(fresh);
  assert.deepEqual({ ...afterHint.move, ms: 0 }, { ...expected.move, ms: 0 });
  assert.deepEqual([afterHint.nodes, afterHint.roots], [expected.nodes, expected.roots]);

  // At Deep the hint searches as deep as Full, and says so.
  await page.selectOption('#strength', 'deep-1');
  await page.click('#hint');
  await page.waitForSelector('.hint-mark');
  assert.match(await page.textContent('#message'), /Searched 7 moves deep\. Deep and Strong search further only against a clock/);
});

describe('the review of a game', () => {
  // Holds the advisor's answers once it has been asked for `steps` review positions, until release().
  async function holdReview(page, steps) {
    const advisor = advisorOf(page);
    assert.ok(advisor, 'the page runs a second engine for advice');
    await advisor.evaluate((steps) => {
      const answer = self.onmessage;
      const post = self.postMessage.bind(self);
      self.asked = [];
      self.held = [];
      self.onmessage = (event) => {
        self.asked.push(event.data.op);
        return answer(event);
      };
      self.postMessage = (message) => {
        if (self.asked.filter((op) => op === 'reviewStep').length > steps && self.held !== null) self.held.push(message);
        else post(message);
      };
      self.release = () => {
        const held = self.held;
        self.held = null;
        held.forEach((message) => post(message));
      };
    }, steps);
    return advisor;
  }

  test('shows its progress, colours the moves, marks the turning point and draws a graph that goes to a move', async () => {
    const page = await open();
    await openGame(page, LOST_BY_WHITE);
    const advisor = await holdReview(page, 3);
    await page.click('#review');
    await page.waitForFunction(() => document.querySelector('#review-progress').value === 3);
    assert.equal(await page.getAttribute('#review-progress', 'max'), '9');
    assert.match(await page.textContent('#review-text'), /^Reviewing the game, 7 moves deep: position 3 of 9/);
    assert.ok(await page.isVisible('#review-cancel'));
    await advisor.evaluate(() => self.release());

    await page.waitForSelector('#review-cancel', { state: 'hidden' });
    const verdicts = await page.$$eval('#move-list li', (items) => items.map((li) => li.dataset.verdict));
    assert.equal(verdicts.length, 9);
    assert.equal(verdicts[5], 'open-three-not-blocked');
    assert.equal(verdicts[7], 'four-not-blocked');
    assert.ok(verdicts.every((v) => v !== undefined));
    const colour = (n) => page.$eval(`#move-list li:nth-child(${n})`, (li) => getComputedStyle(li).backgroundColor);
    assert.notEqual(await colour(6), await colour(1));
    assert.deepEqual(await page.$$eval('#move-list li.turning', (items) => items.map((li) => li.querySelector('.move').dataset.index)), ['6']);
    assert.match(await page.textContent('#move-list li.turning .move-verdict'), /^◆ Turning point\. Open three not blocked: Black's open three at h10–j10 was not blocked/);
    assert.match(await page.textContent('#review-text'), /White's turning point: move 6 \(/);
    assert.equal(await page.locator('#verdict-legend li').count(), 8);

    // The graph: a point a move where a search ran, Black's five on the top edge, the turning point marked.
    assert.equal(await page.locator('.graph-hit').count(), 9);
    assert.equal(await page.locator('.graph-turning-mark[data-turning="6"]').count(), 1);
    await page.click('.graph-hit[data-number="6"]');
    assert.equal(await page.textContent('#step-where'), 'Move 6 of 9');
    assert.equal(await page.getAttribute('#board', 'data-moves'), '6');
    assert.equal(await page.locator('.graph-shown').count(), 1);
  });

  test('Cancel stops it: no position is asked for after, and nothing of it is drawn', async () => {
    const page = await open();
    await openGame(page, LOST_BY_WHITE);
    const advisor = await holdReview(page, 2);
    await page.click('#review');
    await page.waitForFunction(() => document.querySelector('#review-progress').value === 2);
    await page.click('#review-cancel');
    assert.equal(await page.isHidden('#review-view'), true);
    await advisor.evaluate(() => self.release());
    // The answer held comes, and is dropped: the review asks for nothing more.
    await page.waitForTimeout(500);
    const asked = await advisor.evaluate(() => self.asked.filter((op) => op.startsWith('review')));
    assert.deepEqual(asked, ['reviewStart', 'reviewStep', 'reviewStep', 'reviewStep']);
    assert.equal(await page.isHidden('#review-view'), true);
    assert.equal(await page.locator('#move-list li[data-verdict]').count(), 0);
    assert.equal(await page.isEnabled('#review'), true);
  });
});

describe('an advisor that fails', () => {
  // Each request that fails says so, is not left pending, and the next one runs on a fresh advisor.
  const cases = [
    {
      name: 'in the middle of a review',
      game: LOST_BY_WHITE,
      op: 'reviewStep',
      answeredFirst: 2,
      button: '#review',
      said: /review stopped: the engine that gives advice failed/,
      done: (page) => page.waitForFunction(() => document.querySelectorAll('#move-list li[data-verdict]').length === 9),
    },
    {
      name: 'on a hint',
      game: 'h10 a1 i10 b1',
      op: 'hint',
      answeredFirst: 0,
      button: '#hint',
      said: /^No hint came: the engine that gives advice failed/,
      done: (page) => page.waitForSelector('.hint-mark'),
    },
  ];
  for (const c of cases) {
    test(`${c.name}: it says so, and the next request runs on a fresh advisor`, async () => {
      const page = await open();
      await openGame(page, c.game);
      const failing = advisorOf(page);
      // After its first answers to the request, the advisor answers as an engine does after an abort.
      await failing.evaluate(
        ({ op, answeredFirst }) => {
          const answer = self.onmessage;
          const post = self.postMessage.bind(self);
          let asked = 0;
          self.onmessage = (event) => {
            if (event.data.op === op && ++asked > answeredFirst) post({ id: event.data.id, failed: true, error: 'aborted: OOM' });
            else answer(event);
          };
        },
        { op: c.op, answeredFirst: c.answeredFirst },
      );
      await page.click(c.button);
      await page.waitForSelector('#message[data-kind="error"]:not([hidden])');
      assert.match(await page.textContent('#message'), c.said);
      assert.equal(await page.isHidden('#review-view'), true);
      assert.equal(await page.isEnabled(c.button), true);

      await page.click(c.button);
      await c.done(page);
      assert.ok(!page.workers().includes(failing), 'the failed advisor is gone');
    });
  }
});

// Tests of what the page says and where the keys go, case by case, in a real browser.
// Focus after a click and after Tab, a status that says what a click does, the end of a game in the
// player's words, an opened record's panel and names, a cursor that shows over black, board names in
// every message, and the scores explained.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { clickSquare, movesOf, openRecord, pagesForTests, playMove, psqFile, waitForTurn } from './browser.js';

const pages = pagesForTests();
const { open } = pages;

const text = (page, selector) => page.textContent(selector);
const moveCount = (page) => page.locator('#move-list .move').count();

// Black has four in a row on row 15 (d15 to g15), white's stones lie in the corners; black to move.
const FOUR = [
  { x: 3, y: 5 },
  { x: 0, y: 0 },
  { x: 4, y: 5 },
  { x: 19, y: 0 },
  { x: 5, y: 5 },
  { x: 0, y: 19 },
  { x: 6, y: 5 },
  { x: 19, y: 19 },
];
const FIVE_SQUARE = { x: 7, y: 5 };

// Checks that the text of `selector`, `before` + something from outside + `after`, draws `after`
// to the right of that something and in its own order, from left to right.
async function assertDrawnAfter(page, selector, before, after, what) {
  const whole = await text(page, selector);
  assert.ok(whole.startsWith(before) && whole.endsWith(after), whole);
  const { outsideRight, lefts } = await page.$eval(
    selector,
    (element, { from, to }) => {
      const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
      const letters = [];
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        for (let at = 0; at < node.data.length; ++at) letters.push({ node, at });
      }
      const box = ({ node, at }) => {
        const range = document.createRange();
        range.setStart(node, at);
        range.setEnd(node, at + 1);
        return range.getBoundingClientRect();
      };
      return {
        outsideRight: Math.max(...letters.slice(from, to).map((letter) => box(letter).right)),
        lefts: letters.slice(to).map((letter) => box(letter).left),
      };
    },
    { from: before.length, to: whole.length - after.length },
  );
  const shown = `${what}: ${lefts.map(Math.round).join(' ')}`;
  assert.equal(lefts.length, after.length);
  assert.ok(lefts[0] >= outsideRight - 0.5, `"${after}" starts right of ${shown}`);
  for (let at = 1; at < lefts.length; ++at) assert.ok(lefts[at - 1] < lefts[at], `"${after}" in order after ${shown}`);
}

const cases = [
  {
    item: 'after a click on the board, Left, Right, Home and End step through the moves',
    run: async (page) => {
      await playMove(page, { x: 9, y: 9 });
      await page.keyboard.press('ArrowLeft');
      assert.equal(await text(page, '#step-where'), 'Move 1 of 2');
      await page.keyboard.press('Home');
      assert.equal(await text(page, '#step-where'), 'Move 0 of 2');
      await page.keyboard.press('End');
      assert.equal(await text(page, '#step-where'), 'Move 2 of 2');
      assert.equal(await page.locator('.cursor').count(), 0, 'no cursor after a click');
    },
  },
  {
    item: 'after Tab the arrows move the cursor, until Escape; the cursor shows over a black stone',
    run: async (page) => {
      await playMove(page, { x: 9, y: 10 });
      // The keyboard comes to the board (as Tab brings it), not a pointer.
      await page.focus('#mode');
      await page.focus('#board');
      await page.keyboard.press('ArrowLeft');
      assert.equal(await text(page, '#step-where'), 'Move 2 of 2', 'the arrows are the cursor now');
      // The cursor starts at j10, where black's stone is: a light band under the dark one.
      assert.equal(await page.locator('.cursor-halo').count(), 1);
      await page.keyboard.press('Escape');
      await page.keyboard.press('ArrowLeft');
      assert.equal(await text(page, '#step-where'), 'Move 1 of 2');
    },
  },
  {
    item: 'stepped back to the engine\'s move, the status says what a click does, and a click says so',
    run: async (page) => {
      await playMove(page, { x: 9, y: 9 });
      await page.click('#step-back');
      assert.match(await text(page, '#status'), /^Move 1 of 2, white to move\. Press "Engine moves"/);
      await clickSquare(page, { x: 3, y: 3 });
      await page.waitForSelector('#message:not([hidden])');
      assert.match(await text(page, '#message'), /engine is to move/);
      assert.equal(await moveCount(page), 2);
      await page.click('#step-back');
      assert.match(await text(page, '#status'), /^Move 0 of 2, black to move\. Click a point to play on from here/);
    },
  },
  {
    item: 'the end of a game says "You win"',
    run: async (page) => {
      await openRecord(page, psqFile(FOUR));
      await clickSquare(page, FIVE_SQUARE);
      await page.waitForSelector('body[data-state="over"]');
      assert.match(await text(page, '#status'), /^You win/);
    },
  },
  {
    item: 'the end of a game says "You lose"',
    mode: 'white',
    run: async (page) => {
      await openRecord(page, psqFile(FOUR));
      await page.click('#go');
      await page.waitForSelector('body[data-state="over"]');
      assert.match(await text(page, '#status'), /^You lose/);
    },
  },
  {
    item: 'the end of a game names the winner by colour when watching',
    mode: 'watch',
    run: async (page) => {
      await page.click('#go'); // pause
      await openRecord(page, psqFile(FOUR));
      await page.click('#go');
      await page.waitForSelector('body[data-state="over"]');
      assert.match(await text(page, '#status'), /^Black wins/);
    },
  },
  {
    item: 'an opened record: the panel says where its moves came from, the names follow a side switch',
    run: async (page) => {
      await openRecord(page, psqFile(FOUR.slice(0, 4), ['Ann', 'Bob']));
      assert.match(await text(page, '#view-rule'), /come from the record/);
      assert.equal(await text(page, '#players'), 'Black: Ann · White: Bob');
      await page.selectOption('#mode', 'white');
      await waitForTurn(page);
      assert.equal(await text(page, '#players'), 'Black: Quintet (Full) · White: You');
      // A record that names nobody: its sides are no one's in particular.
      await openRecord(page, psqFile(FOUR.slice(0, 4)), 'unnamed.psq');
      assert.equal(await text(page, '#players'), 'Black · White');
    },
  },
  {
    item: "a record's names and its file's name keep their direction controls to themselves",
    run: async (page) => {
      // Each name opens a direction it never closes (the last first closes an isolate it never opened).
      const hebrew = '\u05D0\u05D1';
      const names = ['\u202EAnn', `\u202B${hebrew}`, `\u2067${hebrew}`, `\u2068${hebrew}`, '\u2069\u202EAnn'];
      for (const [i, name] of names.entries()) {
        const file = `${name}-${i}.psq`;
        await page.setInputFiles('#open-file', { name: file, mimeType: 'text/plain', buffer: Buffer.from(psqFile(FOUR.slice(0, 4), [name, 'Bob'])) });
        await page.waitForFunction((end) => document.querySelector('#message').textContent.endsWith(end), `-${i}.psq: 4 moves.`);
        await waitForTurn(page);
        const what = `name ${i} (U+${name.codePointAt(0).toString(16).toUpperCase()})`;
        await assertDrawnAfter(page, '#players', 'Black: ', ' · White: Bob', what);
        await assertDrawnAfter(page, '#message', 'Opened ', ': 4 moves.', `${what} in the file's name`);
      }
    },
  },
  {
    item: 'refusals name squares as the board does and the file as a .psq record',
    run: async (page) => {
      const refused = await openRecord(page, 'hello\r\n', 'hello.psq');
      assert.match(refused, /\.psq record/);
      assert.doesNotMatch(refused, /Piskvorky/);
      const twice = await openRecord(page, psqFile([{ x: 9, y: 9 }, { x: 10, y: 10 }, { x: 9, y: 9 }]), 'twice.psq');
      assert.match(twice, /j11/);
      assert.doesNotMatch(twice, /\d+,\d+/);
      await playMove(page, { x: 9, y: 9 });
      await clickSquare(page, { x: 9, y: 9 });
      await page.waitForSelector('#message:has-text("j11 is taken")');
    },
  },
  {
    item: 'the engine\'s account uses no internal names, explains the scores and shows the played score',
    run: async (page) => {
      for (const square of [{ x: 9, y: 9 }, { x: 3, y: 3 }, { x: 16, y: 5 }]) {
        if ((await page.getAttribute('#view-rule', 'data-searched')) === 'true') break;
        await playMove(page, square);
      }
      assert.equal(await page.getAttribute('#view-rule', 'data-searched'), 'true');
      const account = await page.$$eval('.engine-view h2, #view-rule, #view-stats, #candidates', (parts) =>
        parts.map((p) => p.textContent).join(' '),
      );
      for (const word of [/Sev/, /Dbg/, /Tier/i, /tiers/, /\b\d{1,2},\d{1,2}\b/]) assert.doesNotMatch(account, word);
      const legend = await text(page, '#score-legend');
      assert.ok(await page.isVisible('#score-legend'));
      for (const part of ['evaluations', '−11 to +11', 'certain', '≤n']) assert.ok(legend.includes(part), part);
      const moves = await movesOf(page);
      assert.ok(moves.length >= 2);
      // The heat map, once on, scores the position before the engine's move, and marks the square it played.
      await page.check('#show-heat');
      await page.click('#step-back');
      assert.equal(await page.locator('.heat-played').count(), 1, "the played move's score on its square");
      assert.equal(await text(page, '#heat-caption'), `Heat map: White's choices before move ${moves.length}, warm for the best; "Show the numbers" writes their scores.`);
      assert.equal(await page.locator('.heat-score:not(.heat-played)').count(), 0, 'no scores without the numbers');
      await page.check('#show-score-numbers');
      assert.equal(await text(page, '#heat-caption'), `Heat map: White's choices before move ${moves.length}, warm for the best, with their scores.`);
      assert.ok((await page.locator('.heat-score').count()) > 1);
    },
  },
];

for (const { item, mode, run } of cases) {
  test(item, async () => {
    const page = await open();
    if (mode) await page.selectOption('#mode', mode);
    await waitForTurn(page);
    await run(page);
  });
}

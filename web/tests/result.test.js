// Tests of what the page shows over a game, in a real browser against the real engine build, with a mouse
// beside the board and with a finger on a phone: the engine's line drawn numbered and one overlay at a
// time, the candidates in words, and the end of a game with its review and turning point one tap away.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openRecord, pagesForTests, playMove, psqFile } from './browser.js';
import { squareOfName } from '../words.js';

const { open } = pagesForTests();

// White leaves Black's open three (move 6) and then its four (move 8); Black makes five with move 9.
const LOST_BY_WHITE = 'h10 a1 i10 b1 j10 c1 k10 d1 l10';

// Presses a control as the page's pointer does: a click, or on a touch screen a tap of a finger there.
async function press(page, selector, touch) {
  const element = page.locator(selector);
  if (!touch) return element.click();
  await element.scrollIntoViewIfNeeded();
  const box = await element.boundingBox();
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  return undefined;
}

// What the board shows over its stones: how many of each kind of mark.
const overlays = (page) =>
  page.evaluate(() => ({
    line: document.querySelectorAll('#board .line-move').length,
    hint: document.querySelectorAll('#board .hint-mark').length,
    threats: document.querySelectorAll('#board .threat').length,
    heat: document.querySelectorAll('#board .heat-cell').length,
  }));

const checkedOverlay = (page) =>
  page.$$eval('.overlay-switch input', (inputs) => inputs.filter((i) => i.checked).map((i) => i.id.replace('show-', '')));

const SIZES = [
  { name: 'beside the board, with a mouse', options: {}, touch: false },
  { name: 'on a phone, with a finger', options: { size: { width: 390, height: 844 }, touch: true }, touch: true },
];

describe('over the board and at the end of a game', () => {
  for (const { name, options, touch } of SIZES) {
    test(`${name}: the line numbered on request and one overlay at a time; the result, its review and the turning point`, async () => {
      const page = await open(options);
      await playMove(page, { x: 9, y: 9 }, { touch });

      // The candidates speak in words; only one with an outcome may say it wins or loses.
      const said = await page.$$eval('#candidates li:not([data-outcome]) .standing', (items) => items.map((i) => i.textContent));
      for (const words of said) assert.doesNotMatch(words, /win|los/, words);
      assert.equal(await page.isVisible('#candidates .score'), false, 'numbers only on request');

      // The engine's line: the moves it expects after its reply, numbered from 1, the first Black's.
      assert.equal((await overlays(page)).line, 0, 'nothing over the stones until asked');
      await press(page, 'label:has(#show-line)', touch);
      await page.waitForSelector('#board .line-move');
      const line = await page.$$eval('#board .line-move', (moves) =>
        moves.map((g) => ({ step: g.dataset.step, number: g.textContent, colour: g.getAttribute('class') })),
      );
      assert.deepEqual(line.map((m) => m.number), line.map((_, i) => String(i + 1)));
      assert.match(line[0].colour, /line-black/);
      assert.match(await page.textContent('#heat-caption'), /^The engine's line from its move 2: \d+ moves?, numbered\.$/);

      // A hint takes the line's place, and the threats the hint's.
      await press(page, '#hint', touch);
      await page.waitForSelector('#board .hint-mark');
      assert.deepEqual(await overlays(page), { line: 0, hint: 1, threats: 0, heat: 0 });
      assert.deepEqual(await checkedOverlay(page), ['hint']);
      await press(page, 'label:has(#show-threats)', touch);
      await page.waitForFunction(() => document.querySelectorAll('#board .hint-mark').length === 0);
      assert.deepEqual(await checkedOverlay(page), ['threats']);
      assert.equal(await page.isVisible('#message[data-kind="hint"]'), false, "the hint's words go with its mark");
      await press(page, 'label:has(#show-threats)', touch);
      assert.deepEqual(await checkedOverlay(page), ['none']);

      // The end of a game: who won and how, and its review one press away.
      assert.equal(await page.isVisible('#result-view'), false);
      assert.match(await openRecord(page, psqFile(LOST_BY_WHITE.split(' ').map(squareOfName))), /^Opened /);
      assert.ok(await page.isVisible('#result-view'));
      assert.equal(await page.textContent('#result-how'), 'Black made five in a row from h10 to l10 with move 9.');
      await press(page, '#review-game', touch);
      await page.waitForSelector('#review-view:not([hidden])');
      await page.waitForSelector('#review-cancel', { state: 'hidden' });
      assert.equal(await page.isVisible('#review-game'), false, 'reviewed: the button has done its work');

      // The moves that decided it stand out, with a mark; the turning point is one press away.
      const decisive = await page.$$eval('#move-list li[data-decisive]', (items) =>
        items.map((li) => `${li.querySelector('.move').dataset.index} ${li.dataset.verdict} ${getComputedStyle(li.querySelector('.move'), '::after').content}`),
      );
      assert.deepEqual(decisive, ['8 four-not-blocked "✗"']);
      await page.click('#step-first');
      await press(page, '.turning-go[data-move="6"]', touch);
      assert.equal(await page.textContent('#step-where'), 'Move 6 of 9');
      assert.equal(await page.getAttribute('#board', 'data-moves'), '6');
    });
  }
});

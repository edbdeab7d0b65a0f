// Tests of the page on a phone (390x844, a finger), measured on the screen: the review comes into view when
// asked for, the board stays in view while it is stepped, with the move's words and verdict in full under
// it, and a link's question is asked inside the screen.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { pagesForTests, playMove, waitForTurn } from './browser.js';

const PHONE = { size: { width: 390, height: 844 }, touch: true };
// Black's five after White let an open three stand (its turning point, move 6) and Black let a win go once.
const REVIEWED = 'h8,a1,i8,t1,j8,a20,c15,t20,k8,b1,l8';

// Where an element is on the screen, and whether its text shows whole.
const placeOf = (page, selector) =>
  page.locator(selector).evaluate((element) => {
    const { top, bottom } = element.getBoundingClientRect();
    return { top, bottom, whole: element.scrollHeight <= element.clientHeight + 1, text: element.textContent };
  });

// Whether a place lies inside the screen's height, with an allowance of a pixel for rounding.
const inView = ({ top, bottom }) => top >= -1 && bottom <= PHONE.size.height + 1;

describe('a phone', () => {
  const pages = pagesForTests();

  test("the review comes into view, and a turning point shows the board and the move's words and verdict together", async () => {
    const page = await pages.open(PHONE);
    await page.evaluate((moves) => (location.hash = `#moves=${moves}`), REVIEWED);
    await page.waitForSelector('#review-game:not([hidden])');
    await page.click('#review-game');
    const review = await placeOf(page, '#review-view');
    const pinned = await placeOf(page, '.board-area');
    assert.ok(review.top < PHONE.size.height - 200 && review.top >= pinned.bottom - 1, `the review starts in view, under the board: ${JSON.stringify({ review, pinned })}`);

    await page.waitForSelector('.turning-go', { timeout: 60_000 });
    await page.click('.turning-go');
    // White left the open three twice, at moves 6 and 8, and Black missed its win between them: the game was
    // decided at move 8.
    await page.waitForFunction(() => document.querySelector('#step-where').textContent.startsWith('Move 8 '));
    const board = await placeOf(page, '#board');
    const line = await placeOf(page, '#move-line');
    assert.ok(inView(board), `the board is in view: ${JSON.stringify(board)}`);
    assert.ok(inView(line) && line.whole, `the move's line is in view and whole: ${JSON.stringify(line)}`);
    assert.match(line.text, /^8\. White t20: .+\. ◆ Turning point\. Open three not blocked: .+\. After it: Black wins by force in \d+\.$/);

    // Stepped back, the board stays where it is, with the move before's words and verdict.
    await page.click('#step-back');
    await page.waitForFunction(() => document.querySelector('#move-line').textContent.startsWith('7. Black c15'));
    assert.ok(inView(await placeOf(page, '#board')));
    const next = await placeOf(page, '#move-line');
    assert.ok(inView(next) && next.whole);
    assert.match(next.text, /Win missed: /);
  });

  test("a link opened during a game asks its question inside the screen", async () => {
    const page = await pages.open(PHONE);
    await playMove(page, { x: 9, y: 10 }, { touch: true });
    await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
    await page.evaluate(() => (location.hash = '#moves=k10,l11'));
    await page.waitForSelector('#link-confirm:not([hidden])');
    const question = await placeOf(page, '#link-confirm');
    assert.ok(inView(question), `the question is in view: ${JSON.stringify(question)}`);
    await page.click('#link-keep');
    await waitForTurn(page);
    assert.equal(await page.isHidden('#link-confirm'), true);
  });
});

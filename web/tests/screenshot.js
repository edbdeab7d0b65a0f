// Takes the README's picture of the page. Usage: node tests/screenshot.js OUT.png [WIDTHxHEIGHT] [dark]
// The page in play: a few moves against the engine, its last move a searched one with the candidates
// on the board, and a hint for the person's next move.

import { clickSquare, launchBrowser, movesOf, openPage, serveSite, waitForTurn } from './browser.js';

const [out = 'web-screenshot.png', size = '1280x860', scheme = 'light'] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);

// Black's moves, taken in order while free: a loose shape around the centre.
const PLAN = [
  { x: 9, y: 9 },
  { x: 10, y: 9 },
  { x: 8, y: 10 },
  { x: 11, y: 8 },
  { x: 9, y: 11 },
  { x: 7, y: 9 },
  { x: 12, y: 10 },
  { x: 8, y: 8 },
  { x: 10, y: 12 },
  { x: 12, y: 12 },
  { x: 7, y: 11 },
  { x: 11, y: 11 },
  { x: 6, y: 8 },
  { x: 13, y: 9 },
];

const site = await serveSite();
const browser = await launchBrowser();
try {
  const { page, problems } = await openPage(browser.context, site.origin, { size: { width, height } });
  await page.emulateMedia({ colorScheme: scheme === 'dark' ? 'dark' : 'light' });
  for (const square of PLAN) {
    const taken = new Set((await movesOf(page)).map((m) => `${m.x},${m.y}`));
    if (taken.has(`${square.x},${square.y}`)) continue;
    const shown = Number(await page.getAttribute('#board', 'data-moves'));
    await clickSquare(page, square);
    await page.waitForFunction((n) => Number(document.querySelector('#board').dataset.moves) > n + 1, shown);
    await waitForTurn(page);
    if ((await page.getAttribute('body', 'data-state')) === 'over') {
      // A game in play makes the better picture: back to the engine's move before its win.
      await page.click('#undo');
      await waitForTurn(page);
      break;
    }
    // Enough stones for a game in progress, and a search with a wide choice to show.
    const searched = (await page.getAttribute('#view-rule', 'data-searched')) === 'true';
    const candidates = await page.locator('#candidates li').count();
    if (shown >= 10 && searched && candidates >= 8) break;
  }
  // The hint for the person's next move, drawn on the board with its words beside it.
  if ((await page.getAttribute('body', 'data-state')) === 'ready' && (await page.isEnabled('#hint'))) {
    await page.click('#hint');
    await page.waitForSelector('.hint-mark');
  }
  console.log(`page height ${await page.evaluate(() => document.documentElement.scrollHeight)}`);
  // The picture starts at the page's top, as a player sees it, whatever the clicks scrolled to.
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.mouse.move(0, 0);
  await page.screenshot({ path: out });
  if (problems.length > 0) throw new Error(problems.join('\n'));
  console.log(`${out}: ${width}x${height}, ${(await movesOf(page)).length} moves`);
} finally {
  await browser.close();
  await site.close();
}

// Prints what a new game's first reply costs beyond its search. Usage: node tests/startup-cost.mjs [GAMES]
// Each game: New game and at once j11, as a quick player plays, then i17: the time from the click until
// the reply shows, and the search's own time. Their difference is the cost of a fresh engine (its worker,
// module, memory and tables) and of the page; the second reply of the same game shows the cost once warm.
// A figure for people to read, not a test: it fails only when the page does not answer.

import { clickSquare, launchBrowser, openPage, serveSite, waitForTurn } from './browser.js';

const games = Number(process.argv[2] ?? 5);
const FIRST = { x: 9, y: 9 };
const SECOND = { x: 3, y: 3 };

// The engine's replies kept by the page: the page's wait (ms) and the search's (decision.milliseconds).
const replies = (page) =>
  page.evaluate(() =>
    JSON.parse(localStorage.getItem('quintet-page'))
      .game.moves.filter((m) => m.by === 'engine')
      .map((m) => ({ wait: m.ms, search: m.decision?.milliseconds ?? 0 })),
  );

// Plays a square and waits for the reply: the milliseconds from the click until the reply is in the move
// list, timed in the page (a click's pointerdown, and the list's change), not by the driver's polling.
async function play(page, square, count) {
  await page.evaluate((n) => {
    window.replyTimes = {};
    document.querySelector('#board').addEventListener('pointerdown', () => (window.replyTimes.click = performance.now()), { once: true, capture: true });
    const list = document.querySelector('#move-list');
    const observer = new MutationObserver(() => {
      if (list.querySelectorAll('.move').length < n) return;
      window.replyTimes.reply = performance.now();
      observer.disconnect();
    });
    observer.observe(list, { childList: true });
  }, count);
  await clickSquare(page, square);
  await page.waitForFunction((n) => document.querySelectorAll('#move-list .move').length >= n, count);
  await waitForTurn(page);
  return page.evaluate(() => Math.round(window.replyTimes.reply - window.replyTimes.click));
}

const site = await serveSite();
const browser = await launchBrowser();
try {
  const { page, problems } = await openPage(browser.context, site.origin);
  const rows = [];
  for (let game = 0; game < games; ++game) {
    // The player plays at once after New game: the reply waits for the fresh engine too.
    if (game > 0) {
      await page.click('#new-game');
      await page.waitForFunction(() => document.querySelectorAll('#move-list .move').length === 0);
    }
    const firstSeen = await play(page, FIRST, 2);
    const secondSeen = await play(page, SECOND, 4);
    const [first, second] = await replies(page);
    const row = { first: firstSeen - first.search, second: secondSeen - second.search };
    rows.push(row);
    console.log(
      `game ${game + 1}: first reply seen after ${firstSeen} ms (search ${first.search} ms, beyond it ${row.first} ms); ` +
        `second after ${secondSeen} ms (search ${second.search} ms, beyond it ${row.second} ms)`,
    );
  }
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  // The first game's engine started with the page; the later ones with New game, the player's click right after.
  const later = rows.slice(1);
  console.log(
    `a new game's first reply beyond its search: median ${median(later.map((r) => r.first))} ms, ` +
      `most ${Math.max(...later.map((r) => r.first))} ms; the second reply's: median ${median(later.map((r) => r.second))} ms`,
  );
  if (problems.length > 0) throw new Error(problems.join('\n'));
} finally {
  await browser.close();
  await site.close();
}

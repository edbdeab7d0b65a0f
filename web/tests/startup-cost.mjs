// Prints how long a fresh page's first reply takes beyond the same position's warm search.
// Usage: node tests/startup-cost.mjs [CONTEXTS]
// Each of ten fresh browser contexts (a new profile: nothing cached, nothing compiled) opens the page, lets it
// stand a second once the engine is ready (a player's first look at the board), and plays j11: the time from
// the click until the reply shows is timed in the page. Then New game, the same wait and j11 again: the
// search of the same position with the code warm, in the engine that a new game starts. The first reply's
// time less that warm search is what a fresh page costs a player.
// A figure for people to read, not a test: it fails only when the page does not answer.

import { clickSquare, launchBrowser, openPage, serveSite, waitForTurn } from './browser.js';

const contexts = Number(process.argv[2] ?? 10);
const FIRST = { x: 9, y: 9 };
const LOOK_MS = 1000;

// The engine's replies in the game kept by the page: the page's wait (ms) and the search's (decision.milliseconds).
const replies = (page) =>
  page.evaluate(() => {
    const key = Object.keys(localStorage).find((k) => k === `quintet-game-${sessionStorage.getItem('quintet-tab-game')}`);
    return JSON.parse(localStorage.getItem(key))
      .game.moves.filter((m) => m.by === 'engine')
      .map((m) => ({ wait: m.ms, search: m.decision?.milliseconds ?? 0 }));
  });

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
const rows = [];
try {
  for (let n = 0; n < contexts; ++n) {
    const browser = await launchBrowser();
    try {
      const { page, problems } = await openPage(browser.context, site.origin);
      await page.waitForTimeout(LOOK_MS);
      const firstSeen = await play(page, FIRST, 2);
      const [first] = await replies(page);
      await page.click('#new-game');
      await page.waitForFunction(() => document.querySelectorAll('#move-list .move').length === 0);
      await waitForTurn(page);
      await page.waitForTimeout(LOOK_MS);
      const warmSeen = await play(page, FIRST, 2);
      const [warm] = await replies(page);
      const row = { firstSeen, firstSearch: first.search, warmSeen, warmSearch: warm.search, beyond: firstSeen - warm.search };
      rows.push(row);
      console.log(
        `context ${n + 1}: first reply seen after ${firstSeen} ms (its search ${first.search} ms); the same position warm: ` +
          `search ${warm.search} ms, seen after ${warmSeen} ms; the first reply beyond the warm search: ${row.beyond} ms`,
      );
      if (problems.length > 0) throw new Error(problems.join('\n'));
    } finally {
      await browser.close();
    }
  }
} finally {
  await site.close();
}
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor((list.length - 1) / 2)];
const beyond = rows.map((r) => r.beyond);
console.log(
  `a fresh page's first reply beyond the warm search of its position, over ${rows.length} fresh contexts: ` +
    `median ${median(beyond)} ms, slowest ${Math.max(...beyond)} ms ` +
    `(first reply: median ${median(rows.map((r) => r.firstSeen))} ms; warm search: median ${median(rows.map((r) => r.warmSearch))} ms)`,
);

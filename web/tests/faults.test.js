// Tests of the faults a player met on the page, each driven in a real browser.
// A board that moved after every move, watching that went on after Pause or a side switch, an engine
// weakened by an earlier game, an engine that failed for good, and a reload that lost the game.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { clickSquare, movesOf, openRecord, pagesForTests, playMove, psqFile, waitForTurn } from './browser.js';

const pages = pagesForTests();
const { open } = pages;

const key = ({ x, y }) => `${x},${y}`;
const moveCount = (page) => page.locator('#move-list .move').count();

// Seven moves near the centre, white (the engine) to move, with no four on the board: its reply is searched.
const POSITION = [
  { x: 9, y: 9 },
  { x: 9, y: 10 },
  { x: 3, y: 3 },
  { x: 8, y: 10 },
  { x: 16, y: 5 },
  { x: 7, y: 9 },
  { x: 15, y: 4 },
];

// Waits until the page has played `count` moves and calls `act` in the page the moment it has,
// before anything else can run there.
function actWhenMoves(page, count, act) {
  return page.evaluate(
    ({ count, act }) =>
      new Promise((resolve) => {
        const list = document.querySelector('#move-list');
        const check = () => {
          if (list.querySelectorAll('.move').length < count) return false;
          new Function(act)();
          resolve();
          return true;
        };
        if (check()) return;
        const observer = new MutationObserver(() => check() && observer.disconnect());
        observer.observe(list, { childList: true });
      }),
    { count, act },
  );
}

// Long enough for several engine moves at the pace of none: a move that was going to come has come.
const QUIET_MS = 2500;

// Scattered moves, far from each other: the game lasts while the move list grows.
const CORNERS_AND_EDGES = [
  { x: 9, y: 9 },
  { x: 3, y: 3 },
  { x: 16, y: 16 },
  { x: 3, y: 16 },
  { x: 16, y: 3 },
  { x: 0, y: 10 },
  { x: 19, y: 10 },
  { x: 10, y: 0 },
  { x: 10, y: 19 },
];

describe('the board stays where it is', () => {
  const screens = [
    { name: 'desktop, mouse', size: { width: 1280, height: 860 }, touch: false },
    { name: 'phone, touch', size: { width: 390, height: 844 }, touch: true },
  ];
  for (const { name, size, touch } of screens) {
    test(`${name}: moves and replies neither scroll the page nor push the board`, async () => {
      const page = await open({ size, touch });
      const where = () =>
        page.evaluate(() => ({ scroll: window.scrollY, top: document.querySelector('#board').getBoundingClientRect().top }));
      const start = await where();
      let moves = [];
      for (const square of CORNERS_AND_EDGES) {
        if (moves.some((m) => key(m) === key(square))) continue;
        if ((await page.getAttribute('body', 'data-state')) === 'over') break;
        moves = await playMove(page, square, { touch });
        assert.deepEqual(await where(), start, `after ${moves.length} moves`);
      }
      assert.ok(moves.length >= 8, 'the engine answered');
    });
  }
});

describe('watching obeys', () => {
  test('Pause and a side switch right after a move: the engine plays no further move', async () => {
    const page = await open();
    await page.selectOption('#mode', 'watch');
    await page.selectOption('#pace', '0');

    // Pause the moment the third move shows.
    await actWhenMoves(page, 3, "document.querySelector('#go').click()");
    await page.waitForTimeout(QUIET_MS);
    assert.equal(await moveCount(page), 3, 'no move after Pause');
    assert.match(await page.textContent('#status'), /paused/);

    // Watch on, and take the side to move the moment the sixth move shows: black's turn.
    await page.click('#go');
    await actWhenMoves(
      page,
      6,
      "const mode = document.querySelector('#mode'); mode.value = 'black'; mode.dispatchEvent(new Event('change'));",
    );
    await page.waitForTimeout(QUIET_MS);
    assert.equal(await moveCount(page), 6, 'no move for the colour the person took');
    assert.match(await page.textContent('#status'), /Black to move: your turn/);
    const moves = await movesOf(page);
    assert.ok(moves.every((m) => m.by === 'engine'));

    // The game goes on with the person as black.
    const square = [{ x: 0, y: 0 }, { x: 19, y: 19 }].find((s) => !moves.some((m) => key(m) === key(s)));
    const after = await playMove(page, square);
    assert.equal(after.length, 8);
  });
});

describe('a fresh engine for each game', () => {
  test('no strength has a turn too short for a search, and a new game searches as a fresh page does', async () => {
    const page = await open();
    const turns = await page.$$eval('#strength option', (options) => options.map((o) => Number(o.dataset.turnMs)));
    assert.ok(turns.length >= 5);
    // The engine keeps 300 ms of each turn back.
    for (const turn of turns) assert.ok(turn >= 1000, `a turn of ${turn} ms`);

    // A game at the shortest turn, then the position opened: the engine searches it as on a new page.
    // The game's engines on this page, each with the moment it stops. (The advisor, which says so in
    // its address, is no game's engine: it lives as long as the page.)
    const isGameEngine = (worker) => !worker.url().includes('?advice');
    const engines = [];
    const watchEngine = (worker) => {
      if (isGameEngine(worker)) engines.push({ worker, stopped: new Promise((resolve) => worker.once('close', resolve)) });
    };
    page.workers().forEach(watchEngine);
    page.on('worker', watchEngine);
    const shortest = await page.$$eval('#strength option', (options) =>
      options.reduce((a, b) => (Number(b.dataset.turnMs) < Number(a.dataset.turnMs) ? b : a)).value,
    );
    await page.selectOption('#strength', shortest);
    await page.selectOption('#mode', 'watch');
    await page.waitForFunction(() => document.querySelectorAll('#move-list .move').length >= 6, null, { timeout: 60_000 });
    await page.selectOption('#mode', 'black');
    await page.selectOption('#strength', 'full');
    assert.match(await openRecord(page, psqFile(POSITION)), /^Opened /);
    await page.click('#go');
    await page.waitForFunction((n) => document.querySelectorAll('#move-list .move').length === n, POSITION.length + 1);
    await waitForTurn(page);
    const roots = (p) => p.$$eval('#candidates li', (items) => items.map((li) => li.dataset.square).sort());
    const seen = await roots(page);

    const fresh = await open();
    assert.match(await openRecord(fresh, psqFile(POSITION)), /^Opened /);
    await fresh.click('#go');
    await fresh.waitForFunction((n) => document.querySelectorAll('#move-list .move').length === n, POSITION.length + 1);
    await waitForTurn(fresh);
    const expected = await roots(fresh);
    assert.ok(expected.length >= 10, `a search over ${expected.length} roots`);
    assert.deepEqual(seen, expected);

    // The page's first engine, two new sides and the record: an engine each.
    const before = engines.length;
    assert.ok(before >= 4, `${before} engines started`);
    // New game starts one more (or the wait for it runs out), and every earlier one stops.
    const started = page.waitForEvent('worker', { predicate: isGameEngine, timeout: 10_000 });
    await page.click('#new-game');
    const newest = await started;
    await page.waitForFunction(() => document.querySelectorAll('#move-list .move').length === 0);
    await waitForTurn(page);
    assert.equal(engines.length, before + 1, 'New game started one engine');
    const stopped = Promise.all(engines.slice(0, before).map((e) => e.stopped)).then(() => true);
    assert.ok(await Promise.race([stopped, sleep(10_000, false, { ref: false })]), 'every earlier engine is stopped');
    assert.ok(page.workers().includes(newest), 'the new engine runs');
  });
});

describe('one engine loads at a time', () => {
  test("quick New games and side changes leave one engine loading, and the advisor starts after the game's engine", async () => {
    const page = await open();
    // Every worker the page makes, in order: its role, and whether it was stopped or has answered.
    await page.addInitScript(() => {
      const Native = Worker;
      window.engineWorkers = [];
      window.mostLoading = 0;
      window.Worker = class extends Native {
        constructor(url, options) {
          super(url, options);
          const entry = { advice: String(url).includes('?advice'), answered: false, stopped: false };
          window.engineWorkers.push(entry);
          this.addEventListener('message', () => (entry.answered = true));
          const loading = window.engineWorkers.filter((w) => !w.advice && !w.answered && !w.stopped).length;
          window.mostLoading = Math.max(window.mostLoading, loading);
          this.entry = entry;
        }
        terminate() {
          this.entry.stopped = true;
          super.terminate();
        }
      };
    });
    await page.reload();
    await waitForTurn(page, 30_000);
    const started = await page.evaluate(() => window.engineWorkers.map((w) => (w.advice ? 'advice' : 'game')));
    assert.deepEqual(started.slice(0, 2), ['game', 'advice'], "the advisor starts after the game's engine");

    // Five restarts in one go, each while the last engine is still loading.
    await page.evaluate(() => {
      window.mostLoading = 0;
      const mode = document.querySelector('#mode');
      for (const side of ['white', 'black']) {
        document.querySelector('#new-game').click();
        document.querySelector('#new-game').click();
        mode.value = side;
        mode.dispatchEvent(new Event('change'));
      }
    });
    await page.waitForFunction(() => document.querySelectorAll('#move-list .move').length === 0);
    await waitForTurn(page);
    assert.equal(await page.evaluate(() => window.mostLoading), 1, 'never two game engines loading at once');
    const running = await page.evaluate(() => window.engineWorkers.filter((w) => !w.advice && !w.stopped).length);
    assert.equal(running, 1, 'one game engine runs');
    // The game goes on with it.
    assert.equal((await playMove(page, { x: 9, y: 9 })).length, 2);
  });
});

describe('an engine that fails is replaced', () => {
  test('a failed engine is settled, said, replaced while the board stays usable, and the game goes on', async () => {
    const page = await open();
    let moves = await playMove(page, { x: 9, y: 9 });
    assert.equal(moves.length, 2);

    // The engine aborts: from now on its worker answers every request as it does after an abort. (The
    // page's second worker, which gives advice, says so in its address.)
    const worker = page.workers().find((w) => !w.url().includes('?advice'));
    await worker.evaluate(() => {
      const post = self.postMessage.bind(self);
      self.postMessage = (message) => post({ id: message.id, failed: true, error: 'aborted: OOM' });
    });
    // The next engine starts slowly: its module waits until the test lets it through.
    let release;
    const gate = new Promise((resolve) => {
      release = resolve;
    });
    await page.route('**/quintet-engine.js', async (route) => {
      await gate;
      await route.continue();
    });

    const square = { x: 3, y: 3 };
    await clickSquare(page, square);
    await page.waitForSelector('#message[data-kind="error"]:not([hidden])');
    assert.match(await page.textContent('#message'), /engine stopped.*new engine is starting/i);
    assert.match(await page.textContent('#status'), /engine is starting/);
    assert.deepEqual(await movesOf(page), moves, 'the position on the board stays');

    // The board takes the move while the engine starts; it is played once the engine is there.
    await clickSquare(page, square);
    release();
    await page.waitForFunction(() => document.querySelectorAll('#move-list .move').length === 4);
    await waitForTurn(page);
    moves = await movesOf(page);
    assert.equal(key(moves[2]), key(square));
    assert.equal(moves[3].by, 'engine');
    assert.doesNotMatch(await page.textContent('#status'), /starting|thinking/);
  });
});

describe('a reload keeps the game', () => {
  test('the moves, the position shown and the settings come back, and the game goes on', async () => {
    const page = await open();
    await page.selectOption('#strength', 'easy');
    await page.uncheck('#show-heat');
    let moves = await playMove(page, { x: 9, y: 9 });
    moves = await playMove(page, { x: 3, y: 3 });
    assert.equal(moves.length, 4);

    await page.reload();
    await waitForTurn(page, 30_000);
    assert.deepEqual(await movesOf(page), moves);
    assert.equal(await page.locator('.stone').count(), 4);
    assert.equal(await page.inputValue('#strength'), 'easy');
    assert.equal(await page.isChecked('#show-heat'), false);
    assert.match(await page.textContent('#players'), /Quintet \(Easy\)/);
    assert.match(await page.textContent('#status'), /your turn/);

    const after = await playMove(page, { x: 16, y: 16 });
    assert.deepEqual(after.slice(0, 4), moves);
    assert.equal(after.length, 6);
  });
});

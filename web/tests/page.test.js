// Tests of the page in a real browser against the real engine build.
// Games played by clicks, undo and new game, records saved and opened, the engine's view, refused
// records, and a page that stays inside its folder without errors.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { clickSquare, movesOf, openRecord, pagesForTests, playMove, psqFile, tapSquare, waitForTurn } from './browser.js';
import { squareName } from '../words.js';

const pages = pagesForTests();
const { open } = pages;

// Pages play at the engine's own strength: a search of depth 7 with 10 s to spare, which answers in well
// under a second.

const key = ({ x, y }) => `${x},${y}`;

// The human's choice in these games: the first free point in reading order, which the engine beats.
function firstFree(moves) {
  const taken = new Set(moves.map(key));
  for (let y = 0; y < 20; ++y) {
    for (let x = 0; x < 20; ++x) if (!taken.has(key({ x, y }))) return { x, y };
  }
  return null;
}

// Clicks a square, waits for the engine's answer and checks it: a new square on the board.
async function playAndCheckReply(page, square) {
  const shown = Number(await page.getAttribute('#board', 'data-moves'));
  const moves = await playMove(page, square);
  assert.equal(moves[shown] && key(moves[shown]), key(square), 'the click played its square');
  if (moves.length === shown + 2) {
    const reply = moves[shown + 1];
    assert.equal(reply.by, 'engine');
    assert.ok(reply.x >= 0 && reply.x < 20 && reply.y >= 0 && reply.y < 20, `reply ${key(reply)} is on the board`);
    assert.ok(!moves.slice(0, -1).some((m) => key(m) === key(reply)), `reply ${key(reply)} is on a free square`);
  }
  return moves;
}

describe('playing against the engine', () => {
  test('a whole game played by clicks ends with the winning five marked', async () => {
    const page = await open();
    let moves = [];
    while ((await page.getAttribute('body', 'data-state')) !== 'over') {
      assert.ok(moves.length < 120, 'the game ends');
      moves = await playAndCheckReply(page, firstFree(moves));
    }
    const status = await page.textContent('#status');
    assert.match(status, /^You (win|lose)/);
    assert.ok((await page.locator('.stone-five').count()) >= 5, 'the winning line is marked');
    // A finished game takes no more moves: the click is answered with a word, and nothing is played.
    await clickSquare(page, firstFree(moves));
    await page.waitForSelector('#message[data-kind="info"]:not([hidden])');
    assert.match(await page.textContent('#message'), /game is over/);
    await waitForTurn(page);
    assert.equal((await movesOf(page)).length, moves.length);
  });

  test('the engine view lists the root candidates of a searched move and draws them', async () => {
    const page = await open();
    let moves = [];
    const searchedWithChoice = async () =>
      (await page.getAttribute('#view-rule', 'data-searched')) === 'true' &&
      (await page.locator('#candidates li').count()) >= 2;
    for (let turn = 0; turn < 12 && !(await searchedWithChoice()); ++turn) {
      moves = await playAndCheckReply(page, firstFree(moves));
    }
    assert.ok(await searchedWithChoice(), 'some reply was searched among several candidates');
    const candidates = await page.$$eval('#candidates li', (items) =>
      items.map((li) => ({ square: li.dataset.square, score: li.querySelector('.score').textContent })),
    );
    for (const { square, score } of candidates) {
      assert.match(square, /^[a-t]([1-9]|1[0-9]|20)$/);
      assert.match(score, /^[≥≤]?-?\d+$/);
    }
    // The heat map is off at first; once on, it is drawn on the position the engine searched only.
    assert.equal(await page.locator('.heat-cell').count(), 0);
    await page.check('#show-heat');
    assert.equal(await page.locator('.heat-cell').count(), 0, 'not on the position after its move');
    await page.click('#step-back');
    assert.equal(await page.locator('.heat-cell').count(), candidates.length, 'one heat cell per candidate');
    await page.click('#step-forward');
    assert.ok((await page.locator('#candidates li.best').count()) >= 1, 'the best list is marked');
    assert.equal(await page.locator('#candidates li.played').count(), 1, 'the move played is a candidate');
    assert.match(await page.textContent('#view-nodes'), /^[\d,]+$/);
  });

  test('undo takes back a move and its reply, keys play, and new game clears the board', async () => {
    const page = await open();
    // The keyboard: the cursor starts at j10, one step right is k10 (10,10).
    await page.focus('#board');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Enter');
    await waitForTurn(page);
    await page.waitForFunction(() => document.querySelectorAll('#move-list .move').length === 2);
    const first = await movesOf(page);
    assert.equal(key(first[0]), '10,10');

    await page.click('#undo');
    await waitForTurn(page);
    assert.deepEqual(await movesOf(page), []);
    assert.equal(await page.locator('.stone').count(), 0);

    // The engine took the stones back too: the same squares are free to play again.
    let moves = await playAndCheckReply(page, first[0]);
    moves = await playAndCheckReply(page, moves.some((m) => key(m) === key(first[1])) ? firstFree(moves) : first[1]);
    assert.equal(moves.length, 4);
    await page.click('#undo');
    await waitForTurn(page);
    assert.deepEqual((await movesOf(page)).map(key), moves.slice(0, 2).map(key));

    await page.click('#new-game');
    await waitForTurn(page);
    assert.deepEqual(await movesOf(page), []);
    assert.equal(await page.locator('.stone').count(), 0);
    await playAndCheckReply(page, { x: 3, y: 3 });
  });

  test('stepping back and playing from there resends the position', async () => {
    const page = await open();
    let moves = [];
    for (let turn = 0; turn < 3; ++turn) moves = await playAndCheckReply(page, firstFree(moves));
    await page.click('#step-back');
    await page.click('#step-back');
    assert.equal(await page.textContent('#step-where'), `Move ${moves.length - 2} of ${moves.length}`);
    assert.equal(await page.locator('.stone').count(), moves.length - 2);
    // Black to move again at move 4: a different square, and the engine answers from that position.
    const after = await playAndCheckReply(page, { x: 15, y: 15 });
    assert.equal(after.length, moves.length);
    assert.deepEqual(after.slice(0, 4).map(key), moves.slice(0, 4).map(key));
  });
});

describe('records', () => {
  test('a saved .psq opens again to the same position', async () => {
    const page = await open();
    let moves = [];
    for (let turn = 0; turn < 3; ++turn) moves = await playAndCheckReply(page, firstFree(moves));
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
    assert.match(download.suggestedFilename(), /^quintet-\d{8}-\d{6}\.psq$/);
    const text = await readFile(await download.path(), 'utf8');
    assert.match(text, /^Piskvorky 20x20, 11:11, 0\r\n/);
    // The players as the page names them.
    assert.match(text, /\r\nYou\r\nQuintet \(Full\)\r\n-1\r\n$/);

    await page.click('#new-game');
    await waitForTurn(page);
    assert.equal(await page.locator('.stone').count(), 0);
    await page.setInputFiles('#open-file', { name: 'saved.psq', mimeType: 'text/plain', buffer: Buffer.from(text) });
    await page.waitForSelector('#message[data-kind="info"]');
    assert.deepEqual((await movesOf(page)).map(key), moves.map(key));
    assert.equal(await page.locator('.stone').count(), moves.length);
    assert.equal(await page.textContent('#step-where'), `Move ${moves.length} of ${moves.length}`);
    assert.equal(await page.textContent('#players'), 'Black: You · White: Quintet (Full)');

    // Play on from the opened record: the engine gets the whole position and answers it.
    const after = await playAndCheckReply(page, firstFree(moves));
    assert.equal(after.length, moves.length + 2);
  });

  const malformed = [
    { name: 'not-a-record.psq', text: 'hello\r\n' },
    { name: 'bad-move.psq', text: 'Piskvorky 20x20, 11:11, 0\r\n10,10,0\r\n10,x1,0\r\n-1\r\n' },
    { name: 'twice.psq', text: 'Piskvorky 20x20, 11:11, 0\r\n10,10,0\r\n11,11,0\r\n10,10,0\r\n-1\r\n' },
    { name: 'off-board.psq', text: 'Piskvorky 20x20, 11:11, 0\r\n10,10,0\r\n21,3,0\r\n-1\r\n' },
  ];

  test('a malformed record is refused with a message and changes nothing', async () => {
    const page = await open();
    let moves = [];
    for (let turn = 0; turn < 2; ++turn) moves = await playAndCheckReply(page, firstFree(moves));
    for (const [i, { name, text }] of malformed.entries()) {
      const file = { name, mimeType: 'text/plain', buffer: Buffer.from(text) };
      if (i % 2 === 0) {
        await page.setInputFiles('#open-file', file);
      } else {
        // Dropped on the board instead of picked.
        const transfer = await page.evaluateHandle(
          ({ name, text }) => {
            const data = new DataTransfer();
            data.items.add(new File([text], name, { type: 'text/plain' }));
            return data;
          },
          { name, text },
        );
        await page.dispatchEvent('#board', 'drop', { dataTransfer: transfer });
      }
      await page.waitForSelector('#message:not([hidden])');
      const message = await page.textContent('#message');
      assert.match(message, new RegExp(`^${name.replace('.', '\\.')} was not opened: .+`), message);
      assert.equal(await page.getAttribute('#message', 'data-kind'), 'error');
      assert.deepEqual(await movesOf(page), moves, `${name} changed nothing`);
      await page.evaluate(() => document.querySelector('#message').setAttribute('hidden', ''));
    }
    // The game goes on as it was.
    const after = await playAndCheckReply(page, firstFree(moves));
    assert.equal(after.length, moves.length + 2);
  });
});

describe('a game as a link', () => {
  test('a link opens its position to play on, one that is no legal game is refused, and one opened during a game asks first', async () => {
    const page = await open();
    const base = page.url().replace(/#.*$/, '');
    const names = async () => (await movesOf(page)).map(squareName).join(' ');
    const setHash = (hash) => page.evaluate((hash) => (location.hash = hash), hash);

    // Opened with the page: black and white have moved, the player takes white, to move.
    await page.goto('about:blank');
    await page.goto(`${base}#moves=k10,l11,j9`);
    await waitForTurn(page, 30_000);
    await page.waitForFunction(() => document.querySelectorAll('#move-list .move').length === 3);
    assert.equal(await names(), 'k10 l11 j9');
    assert.equal(await page.inputValue('#mode'), 'white');
    assert.match(await page.textContent('#status'), /^White to move: your turn/);
    assert.equal(await page.evaluate(() => location.hash), '', 'the address is plain again');
    assert.ok((await page.getAttribute('#game-link', 'href')).endsWith('#moves=k10,l11,j9'));
    await page.click('#copy-moves');
    // The copy answers once the clipboard has taken the text: wait for its message.
    await page.waitForFunction(() => /: k10 l11 j9$/.test(document.querySelector('#message').textContent));
    const played = await playMove(page, { x: 0, y: 0 });
    assert.equal(played.length, 5);

    // Refused, each with its reason, and the game stays.
    for (const [hash, why] of [
      ['#moves=k10,l11,k10', /^The game in the link was not opened: .*k10/],
      ['#moves=k10,z99', /^The game in the link was not opened: "z99" is not a point of the board/],
    ]) {
      await setHash(hash);
      await page.waitForFunction((why) => new RegExp(why).test(document.querySelector('#message').textContent), why.source);
      assert.deepEqual(await movesOf(page), played);
    }

    // During a game the page asks first: kept, then opened.
    await setHash('#moves=a1,b2');
    await page.waitForSelector('#link-confirm:not([hidden])');
    await page.click('#link-keep');
    assert.equal(await page.isVisible('#link-confirm'), false);
    assert.deepEqual(await movesOf(page), played);
    await setHash('#moves=a1,b2');
    await page.click('#link-open');
    await page.waitForFunction(() => document.querySelectorAll('#move-list .move').length === 2);
    await waitForTurn(page);
    assert.equal(await names(), 'a1 b2');
    assert.equal(await page.inputValue('#mode'), 'black');
  });
});

describe('the dark theme', () => {
  // [what, selector, kind]: 'text' is the element's colour on the first background behind it; 'stroke' and
  // 'fill' are a mark's on the board's wood.
  const COLOURS = [
    ['page text', '#status', 'text'],
    ['muted text', '.tagline', 'text'],
    ['panel text', '#players', 'text'],
    ['panel muted text', '#engine-level', 'text'],
    ['a button', '#new-game', 'text'],
    ['the main button', '#go', 'text'],
    ['an error', '#message[data-kind="error"]', 'text'],
    ['a message', '#message[data-kind="info"]', 'text'],
    ['a hint', '#message[data-kind="hint"]', 'text'],
    ['the current move', '#move-list .current', 'text'],
    ...['five-missed', 'win-missed', 'loss-allowed', 'open-three-not-blocked', 'double-threat-allowed', 'engine-differs', 'engine-agrees'].map((v) => [
      `a move judged ${v}`,
      `#move-list li[data-verdict="${v}"] .move-words`,
      'text',
    ]),
    ['a black stone', 'circle.stone-black', 'fill'],
    ['a white stone', 'circle.stone-white', 'stroke'],
    ['the board labels', '.board-label', 'fill'],
  ];

  test('under a dark system setting, text stands at least 4.5:1 on its background, stones and marks 3:1 on the wood', async () => {
    const page = await open();
    await page.emulateMedia({ colorScheme: 'dark' });
    await playMove(page, { x: 9, y: 9 });
    // A message of each kind and a row of each verdict, as the page draws them.
    await page.evaluate(() => {
      const list = document.querySelector('#move-list');
      const row = list.querySelector('li');
      for (const verdict of ['five-missed', 'win-missed', 'loss-allowed', 'open-three-not-blocked', 'double-threat-allowed', 'engine-differs', 'engine-agrees']) {
        const copy = row.cloneNode(true);
        copy.dataset.verdict = verdict;
        copy.querySelector('.move-words').textContent = 'words';
        copy.querySelector('.move').classList.remove('current');
        list.append(copy);
      }
      const message = document.querySelector('#message');
      message.hidden = false;
      for (const kind of ['error', 'info', 'hint']) {
        const copy = message.cloneNode(true);
        copy.dataset.kind = kind;
        copy.textContent = 'words';
        message.after(copy);
      }
    });
    const ratios = await page.evaluate((colours) => {
      const parse = (text) => (text.match(/[\d.]+/g) ?? []).map(Number);
      const luminance = ([r, g, b]) => {
        const linear = (c) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
      };
      const ratio = (a, b) => {
        const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
        return (high + 0.05) / (low + 0.05);
      };
      const behind = (element) => {
        for (let e = element; e; e = e.parentElement) {
          const [r, g, b, alpha = 1] = parse(getComputedStyle(e).backgroundColor);
          if (alpha > 0.5) return [r, g, b];
        }
        return [255, 255, 255];
      };
      const wood = parse(getComputedStyle(document.querySelector('.board-wood')).fill);
      return colours.map(([what, selector, kind]) => {
        const element = document.querySelector(selector);
        if (!element) return { what, ratio: null };
        const style = getComputedStyle(element);
        if (kind === 'text') return { what, ratio: ratio(parse(style.color), behind(element)), least: 4.5 };
        return { what, ratio: ratio(parse(style[kind]), wood), least: 3 };
      });
    }, COLOURS);
    const [pageColour] = await page.$$eval('body', ([body]) => [getComputedStyle(body.parentElement).backgroundColor]);
    assert.notEqual(pageColour, 'rgb(246, 243, 238)', 'the page is dark');
    for (const { what, ratio, least } of ratios) {
      assert.ok(ratio !== null, `${what} is on the page`);
      assert.ok(ratio >= least, `${what}: ${ratio.toFixed(2)}:1, less than ${least}:1`);
    }
  });
});

describe('layout', () => {
  test('beside the board ten moves with their words show without scrolling, and no status is ever cut', async () => {
    const page = await open();
    // Fourteen scattered moves, far from any five.
    const moves = Array.from({ length: 14 }, (_, i) => ({ x: (i * 7) % 20, y: (i * 3) % 20 }));
    assert.match(await openRecord(page, psqFile(moves)), /^Opened /);
    await page.click('#step-first');
    const shown = await page.evaluate(() => {
      const list = document.querySelector('#move-list').getBoundingClientRect();
      const panel = document.querySelector('.panel').getBoundingClientRect();
      const bottom = Math.min(list.bottom, panel.bottom, window.innerHeight);
      return [...document.querySelectorAll('#move-list li')].filter((li) => li.getBoundingClientRect().bottom <= bottom + 0.5).length;
    });
    assert.ok(shown >= 10, `${shown} moves in view`);
    assert.equal(await page.evaluate(() => document.documentElement.scrollHeight <= window.innerHeight), true, 'the page does not scroll');

    // The longest things the status says, at both sizes: each fits its box.
    const longest = await page.evaluate(async () => {
      const { statusText } = await import('./words.js');
      const { Game } = await import('./game.js');
      const game = new Game();
      game.moves = Array.from({ length: 399 }, () => ({}));
      const states = [];
      for (const touch of [false, true]) {
        for (const mode of ['black', 'white', 'watch']) {
          game.shown = 398;
          states.push(statusText({ game, mode, touch, engine: 'starting', watching: false }));
        }
        game.shown = 399;
        states.push(statusText({ game, mode: 'black', touch, engine: 'starting', watching: false, ghost: { x: 19, y: 0 } }));
        states.push(statusText({ game, mode: 'watch', touch, engine: 'starting', watching: false }));
      }
      game.verdict = { result: 'white-wins', five: [] };
      states.push(statusText({ game, mode: 'black', engine: 'ready' }));
      return states;
    });
    for (const size of [null, { width: 390, height: 844 }]) {
      if (size) await page.setViewportSize(size);
      for (const text of longest) {
        const fits = await page.$eval('#status', (status, text) => {
          status.textContent = text;
          return status.scrollHeight <= status.clientHeight;
        }, text);
        assert.ok(fits, `"${text}" is cut at ${size ? 'a phone' : 'a desktop'}'s size`);
      }
    }
  });
});

describe('the page itself', () => {
  test('loads only files of its own folder, and the engine plays white and itself', async () => {
    const page = await open();
    await page.selectOption('#mode', 'white');
    await page.waitForFunction(() => document.querySelectorAll('#move-list .move').length === 1);
    await waitForTurn(page);
    assert.equal((await movesOf(page))[0].by, 'engine');
    await page.selectOption('#mode', 'watch');
    await page.waitForFunction(() => document.querySelectorAll('#move-list .move').length >= 4, null, {
      timeout: 20_000,
    });
    await page.click('#go'); // pause
    await waitForTurn(page);
    await page.waitForSelector('#go:text("Watch on")');
    const moves = await movesOf(page);
    assert.ok(moves.every((m) => m.by === 'engine'));
    assert.equal(new Set(moves.map(key)).size, moves.length, 'no square played twice');
    const files = new Set(pages.requests());
    for (const name of ['/index.html', '/app.js', '/engine.js', '/style.css']) assert.ok(files.has(name), name);
    for (const request of files) assert.match(request, /^\/[\w.-]+$/, `${request} lies in the site's folder`);
  });

  test('on a phone-sized screen the board fits and two taps play', async () => {
    const page = await open({ size: { width: 390, height: 844 }, touch: true });
    const widths = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    assert.equal(widths[0], widths[1], 'nothing wider than the screen');
    const board = await page.locator('#board svg').boundingBox();
    assert.ok(board.width >= 380 && board.x >= 0 && board.x + board.width <= 390, `board ${JSON.stringify(board)}`);
    // A square at least 18 px wide, and labels of 11 px or more.
    const sizes = await page.evaluate(() => {
      const svg = document.querySelector('#board svg');
      const unit = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
      const label = svg.querySelector('.board-label').getBoundingClientRect().height;
      return { square: Number(svg.dataset.cell) * unit, label };
    });
    assert.ok(sizes.square >= 18 && sizes.label >= 11, JSON.stringify(sizes));
    // The heat map's numbers would be too small here: it is not offered.
    assert.equal(await page.isVisible('#show-heat'), false);
    // A first tap shows a ghost stone, a tap elsewhere moves it, a second tap on it plays it.
    await tapSquare(page, { x: 3, y: 3 });
    await page.waitForSelector('.ghost[data-square="d17"]');
    assert.match(await page.textContent('#status'), /tap d17 again to play it/, 'the status speaks of taps');
    await tapSquare(page, { x: 9, y: 9 });
    await page.waitForSelector('.ghost[data-square="j11"]');
    assert.equal(await page.locator('.stone').count(), 0, 'a ghost is no move');
    await tapSquare(page, { x: 9, y: 9 });
    await page.waitForFunction(() => document.querySelectorAll('#move-list .move').length === 2);
    await waitForTurn(page);
    assert.equal(key((await movesOf(page))[0]), '9,9');
    // Stepping back, the line under the board says the move shown and what it did.
    await page.click('#step-back');
    await page.waitForFunction(() => /^1\. Black j11: a quiet move\.$/.test(document.querySelector('#move-line').textContent));
    assert.ok(await page.isVisible('#move-line'));
  });
});

describe('Strong', () => {
  const SIZES = [
    { name: 'beside the board, with a mouse', options: {}, touch: false },
    { name: 'on a phone, with a finger', options: { size: { width: 390, height: 844 }, touch: true }, touch: true },
  ];
  for (const { name, options, touch } of SIZES) {
    test(`${name}: Strong answers each move with a free square and is named so`, async () => {
      const page = await open({ ...options, strength: 'strong-1' });
      assert.match(await page.textContent('#engine-level'), /^Strength: Strong, 1 s \(the engine's own evaluation and search, 1 s a move\)$/);
      let moves = [];
      // Three moves of the player's, each on the first of these squares that Strong has left free.
      const squares = [{ x: 9, y: 9 }, { x: 9, y: 10 }, { x: 10, y: 9 }, { x: 8, y: 8 }, { x: 11, y: 11 }, { x: 8, y: 11 }];
      for (let turn = 0; turn < 3; ++turn) {
        const square = squares.find((s) => !moves.some((m) => key(m) === key(s)));
        const before = moves.length;
        moves = await playMove(page, square, { touch });
        assert.equal(moves.length, before + 2, 'the engine answered');
        const reply = moves[moves.length - 1];
        assert.equal(reply.by, 'engine');
        assert.ok(!moves.slice(0, -1).some((m) => key(m) === key(reply)), `reply ${key(reply)} is on a free square`);
      }
      assert.match(await page.textContent('#players'), /Quintet \(Strong, 1 s\)/);
    });
  }
});

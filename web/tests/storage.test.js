// Tests of the games kept for several tabs, without a browser: one storage shared by the tabs, a session
// storage each, and the storage events a browser would deliver handed over by hand.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { Game } from '../game.js';
import { DEFAULT_SETTINGS } from '../settings.js';
import { GAME_PREFIX, GameStorage, MOST_GAMES, SETTINGS_KEY } from '../storage.js';

// A Storage as the browser's: getItem, setItem, removeItem, key and length. `full` refuses writes of
// more than that many characters in all.
function memoryStorage({ full = Infinity } = {}) {
  const items = new Map();
  return {
    getItem: (key) => items.get(key) ?? null,
    setItem(key, value) {
      const total = [...items].reduce((n, [k, v]) => n + (k === key ? 0 : v.length), 0) + String(value).length;
      if (total > full) throw new Error('QuotaExceededError');
      items.set(key, String(value));
    },
    removeItem: (key) => items.delete(key),
    key: (i) => [...items.keys()][i] ?? null,
    get length() {
      return items.size;
    },
  };
}

// A tab: its own session storage and the shared one, a clock that moves on a second a write, ids in order.
let clock = 0;
let ids = 0;
function tab(local, session = memoryStorage()) {
  const storage = new GameStorage({ local, session, now: () => (clock += 1000), newId: () => `g${++ids}` });
  return { storage, session, opened: storage.open() };
}

// A game of the given squares, each {x, y}, the last one shown.
function gameOf(...squares) {
  const game = new Game();
  game.restore({
    moves: squares.map(([x, y], i) => ({ x, y, ms: 100, by: i % 2 === 0 ? 'human' : 'engine', decision: null, level: null })),
    shown: squares.length,
    names: { black: '', white: '' },
    verdict: { result: 'goes-on', five: [] },
  });
  return game.snapshot();
}

// The storage event another tab's write delivers.
const eventOf = (local, id) => ({ key: `${GAME_PREFIX}${id}`, newValue: local.getItem(`${GAME_PREFIX}${id}`) });
const squaresOf = (game) => game.moves.map(({ x, y }) => [x, y]);

test('two tabs keep a game each, and each reload finds its own', () => {
  const local = memoryStorage();
  const one = tab(local);
  one.storage.keep(DEFAULT_SETTINGS, gameOf([9, 10], [10, 10]));
  const two = tab(local);
  assert.equal(two.opened.game, null, 'a fresh tab starts a new game');
  assert.deepEqual(two.opened.offer, { id: one.storage.id, moves: 2, result: 'goes-on', toMove: 'black' });
  two.storage.keep({ ...DEFAULT_SETTINGS, mode: 'white' }, gameOf([2, 17], [3, 16], [4, 15]));
  one.storage.keep(DEFAULT_SETTINGS, gameOf([9, 10], [10, 10], [8, 8]));

  const oneAgain = tab(local, one.session).opened;
  const twoAgain = tab(local, two.session).opened;
  assert.deepEqual(squaresOf(oneAgain.game), [[9, 10], [10, 10], [8, 8]]);
  assert.deepEqual(squaresOf(twoAgain.game), [[2, 17], [3, 16], [4, 15]]);
  assert.equal(twoAgain.settings.mode, 'white', "a tab's game comes back with the settings it was played with");
  assert.equal(oneAgain.offer, null);
});

test('a game played on in another tab is taken in; one changed in both at once is kept twice', () => {
  const local = memoryStorage();
  const one = tab(local);
  one.storage.keep(DEFAULT_SETTINGS, gameOf([9, 10]));
  const two = tab(local);
  two.storage.take(two.opened.offer.id);

  // The event comes before this tab writes again: its game is the other's.
  two.storage.keep(DEFAULT_SETTINGS, gameOf([9, 10], [10, 10]));
  const news = one.storage.otherTab(eventOf(local, two.storage.id));
  assert.deepEqual(squaresOf(news.game), [[9, 10], [10, 10]]);
  assert.equal(one.storage.keep(DEFAULT_SETTINGS, news.game).forked, false);
  assert.equal(two.storage.otherTab(eventOf(local, one.storage.id)), null, 'the same game written back is no news');

  // Another position shown is no change of the game.
  assert.equal(two.storage.keep(DEFAULT_SETTINGS, { ...gameOf([9, 10], [10, 10]), shown: 0 }).forked, false);
  assert.equal(one.storage.keep(DEFAULT_SETTINGS, gameOf([9, 10], [10, 10])).forked, false);

  // Both tabs play before either hears of the other: the second to write goes on under a key of its own.
  two.storage.keep(DEFAULT_SETTINGS, gameOf([9, 10], [10, 10], [1, 1]));
  const { forked } = one.storage.keep(DEFAULT_SETTINGS, gameOf([9, 10], [10, 10], [5, 5]));
  assert.equal(forked, true);
  assert.notEqual(one.storage.id, two.storage.id);
  const kept = one.storage.games().map(({ game }) => squaresOf(game).at(-1).join(','));
  assert.deepEqual(kept.sort(), ['1,1', '5,5']);
});

test('a game removed in another tab is kept again, once', () => {
  const local = memoryStorage();
  const one = tab(local);
  one.storage.keep(DEFAULT_SETTINGS, gameOf([9, 10]));
  local.removeItem(`${GAME_PREFIX}${one.storage.id}`);
  assert.deepEqual(one.storage.otherTab({ key: `${GAME_PREFIX}${one.storage.id}`, newValue: null }), { removed: true });
  one.storage.keep(DEFAULT_SETTINGS, gameOf([9, 10]));
  assert.equal(one.storage.games().length, 1);
  assert.equal(one.storage.otherTab({ key: `${GAME_PREFIX}${one.storage.id}`, newValue: null }), null);
  assert.equal(one.storage.otherTab({ key: null, newValue: null }), null, 'a storage cleared elsewhere is not this game');
});

test('the games kept are capped: the oldest go first, and a full storage makes room the same way', () => {
  const local = memoryStorage();
  const player = tab(local);
  const dropped = [];
  for (let n = 0; n < MOST_GAMES + 2; ++n) {
    if (n > 0) player.storage.newGame();
    dropped.push(player.storage.keep(DEFAULT_SETTINGS, gameOf([n % 20, Math.floor(n / 20)])).dropped);
  }
  assert.deepEqual(dropped, [...Array(MOST_GAMES).fill(0), 1, 1]);
  const left = player.storage.games().map(({ game }) => squaresOf(game)[0].join(','));
  assert.equal(left.length, MOST_GAMES);
  assert.ok(!left.includes('0,0') && !left.includes('1,0') && left.includes('1,1'), 'the two oldest went');

  // Room for the settings and two and a half games: the third takes the oldest's place.
  const sample = memoryStorage();
  tab(sample).storage.keep(DEFAULT_SETTINGS, gameOf([1, 1]));
  const record = sample.getItem(sample.key(1)).length;
  const small = memoryStorage({ full: sample.getItem(SETTINGS_KEY).length + record * 2.5 });
  const cramped = tab(small);
  cramped.storage.keep(DEFAULT_SETTINGS, gameOf([1, 1]));
  cramped.storage.newGame();
  cramped.storage.keep(DEFAULT_SETTINGS, gameOf([2, 2]));
  cramped.storage.newGame();
  const third = cramped.storage.keep(DEFAULT_SETTINGS, gameOf([3, 3]));
  assert.equal(third.kept, 'all');
  assert.ok(third.dropped >= 1);
  assert.deepEqual(cramped.storage.games()[0].game.moves[0], gameOf([3, 3]).moves[0]);
});

test("the first version's single key is carried over once, its game this tab's", () => {
  const local = memoryStorage();
  local.setItem('quintet-page', readFileSync(new URL('./fixtures/stored-v1.json', import.meta.url), 'utf8').trim());
  const first = tab(local).opened;
  assert.deepEqual(squaresOf(first.game), [[9, 9], [10, 10], [3, 3]]);
  assert.equal(first.settings.strength, 'easy');
  assert.equal(local.getItem('quintet-page'), null);
  assert.equal(JSON.parse(local.getItem(SETTINGS_KEY)).mode, 'white');
  const second = tab(local).opened;
  assert.equal(second.game, null, 'carried over once: the next fresh tab starts anew');
  assert.equal(second.offer.moves, 3);
});

test('a new empty game is not kept, and settings are written only when this tab changes them', () => {
  const local = memoryStorage();
  const one = tab(local);
  one.storage.keep({ ...DEFAULT_SETTINGS, strength: 'easy' }, gameOf());
  assert.equal(one.storage.games().length, 0);
  const two = tab(local);
  two.storage.keep({ ...DEFAULT_SETTINGS, strength: 'medium' }, gameOf());
  one.storage.keep({ ...DEFAULT_SETTINGS, strength: 'easy' }, gameOf([9, 9]));
  assert.equal(JSON.parse(local.getItem(SETTINGS_KEY)).strength, 'medium');
});

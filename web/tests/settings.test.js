// Tests of what a reload reads back from the browser's storage, without a browser.
// A storage of our own holds what the page kept, spoilt one way per case, and each case says what the
// page starts with then.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { DEFAULT_PACE, DEFAULT_SETTINGS, loadStored, store } from '../settings.js';

// None of these is a default, so a setting that fell back shows.
const SETTINGS = { mode: 'white', strength: 'easy', pace: 0, numbers: true, overlay: 'threats', scoreNumbers: true, scoreBar: true };

const DECISION = {
  rule: 'search',
  move: { x: 10, y: 10 },
  searched: true,
  candidates: [
    { x: 10, y: 10, name: 'k10', score: 2, exact: true },
    { x: 8, y: 8, name: 'i12', score: -1, exact: false },
  ],
  best: [{ x: 10, y: 10 }],
  depth: 7,
  nodes: 1234,
  milliseconds: 9,
};

const GAME = {
  moves: [
    { x: 9, y: 9, ms: 800, by: 'human', decision: null, level: null },
    { x: 10, y: 10, ms: 120, by: 'engine', decision: DECISION, level: 'easy' },
  ],
  shown: 2,
  names: { black: '', white: '' },
  unnamed: false,
  verdict: { result: 'goes-on', five: [] },
};

// The game as the page hands it over: the engine's move still carries its raw log, which is not kept.
const PLAYED = { ...GAME, moves: GAME.moves.map((m) => (m.by === 'engine' ? { ...m, log: 'MESSAGE depth 7' } : m)) };

const WITHOUT_DECISIONS = { ...GAME, moves: GAME.moves.map((m) => ({ ...m, decision: null })) };
const NOTHING_KEPT = { settings: DEFAULT_SETTINGS, game: null };

// A storage of one page: `failingWrites` writes throw before any succeeds, `failingReads` makes every
// read throw (storage switched off). edit(text) changes what was kept.
function fakeStorage({ failingWrites = 0, failingReads = false } = {}) {
  const items = new Map();
  return {
    getItem(key) {
      if (failingReads) throw new Error('SecurityError');
      return items.get(key) ?? null;
    },
    setItem(key, value) {
      if (failingWrites-- > 0) throw new Error('QuotaExceededError');
      items.set(key, String(value));
    },
    edit(change) {
      for (const [key, text] of items) items.set(key, change(text));
    },
    text: () => [...items.values()].join(''),
  };
}

// Changes the kept object as JSON.
const editJson = (change) => (text) => {
  const stored = JSON.parse(text);
  change(stored);
  return JSON.stringify(stored);
};

const cases = [
  { name: 'kept as it was', expected: { settings: SETTINGS, game: GAME } },
  { name: 'nothing kept', storage: { failingWrites: Infinity }, expected: NOTHING_KEPT },
  { name: 'storage that cannot be read', storage: { failingReads: true }, expected: NOTHING_KEPT },
  {
    name: 'a game too big with its decisions is kept without them',
    storage: { failingWrites: 1 },
    expected: { settings: SETTINGS, game: WITHOUT_DECISIONS },
  },
  { name: 'text that is not JSON', edit: (text) => text.slice(0, -1), expected: NOTHING_KEPT },
  { name: 'another version', edit: editJson((s) => (s.version += 1)), expected: NOTHING_KEPT },
  // Valid JSON, only too long: the cap alone refuses it.
  { name: 'text over the size cap', edit: (text) => text + ' '.repeat(2_000_000), expected: NOTHING_KEPT },
  {
    name: 'one bad setting falls back alone',
    edit: editJson((s) => (s.settings.pace = 750)),
    expected: { settings: { ...SETTINGS, pace: DEFAULT_PACE }, game: GAME },
  },
  {
    name: 'an overlay the board does not have falls back to none',
    edit: editJson((s) => (s.settings.overlay = 'everything')),
    expected: { settings: { ...SETTINGS, overlay: 'none' }, game: GAME },
  },
  // Version 2 had a switch for the heat map and one for the threats; the board now shows one of them.
  ...[
    [{ heat: true, threats: true }, 'heat'],
    [{ heat: false, threats: true }, 'threats'],
    [{ heat: false, threats: false }, 'none'],
  ].map(([switches, overlay]) => ({
    name: `version 2's switches ${JSON.stringify(switches)} show ${overlay}`,
    edit: editJson((s) => {
      s.version = 2;
      s.settings = { mode: 'white', strength: 'easy', pace: 0, numbers: true, ...switches };
    }),
    expected: { settings: { ...SETTINGS, overlay, scoreNumbers: false, scoreBar: false }, game: GAME },
  })),
  {
    name: 'settings that are not an object',
    edit: editJson((s) => (s.settings = 'white')),
    expected: { settings: DEFAULT_SETTINGS, game: GAME },
  },
  {
    name: 'a square stored twice drops the game',
    edit: editJson((s) => (s.game.moves[1] = { ...s.game.moves[0] })),
    expected: { settings: SETTINGS, game: null },
  },
  {
    name: 'a square off the board drops the game',
    edit: editJson((s) => (s.game.moves[1].x = 20)),
    expected: { settings: SETTINGS, game: null },
  },
  {
    name: 'a position shown past the last move is the last',
    edit: editJson((s) => (s.game.shown = 9)),
    expected: { settings: SETTINGS, game: GAME },
  },
  {
    name: 'a position shown before the first move is the start',
    edit: editJson((s) => (s.game.shown = -1)),
    expected: { settings: SETTINGS, game: { ...GAME, shown: 0 } },
  },
  {
    name: 'a verdict the referee never gives drops the game',
    edit: editJson((s) => (s.game.verdict.result = 'black-won')),
    expected: { settings: SETTINGS, game: null },
  },
  {
    name: 'a five off the board drops the game',
    edit: editJson((s) => (s.game.verdict = { result: 'black-wins', five: [{ x: 0, y: 20 }] })),
    expected: { settings: SETTINGS, game: null },
  },
  {
    name: 'a malformed decision is dropped alone',
    edit: editJson((s) => (s.game.moves[1].decision.candidates[1].score = 'high')),
    expected: { settings: SETTINGS, game: WITHOUT_DECISIONS },
  },
  {
    // The panel draws a searched decision's nodes: without them every redraw would fail.
    name: 'a searched decision without its node count is dropped alone',
    edit: editJson((s) => delete s.game.moves[1].decision.nodes),
    expected: { settings: SETTINGS, game: WITHOUT_DECISIONS },
  },
];

for (const { name, storage: options, edit, expected } of cases) {
  test(`stored settings and game: ${name}`, () => {
    const storage = fakeStorage(options);
    store(SETTINGS, PLAYED, storage);
    if (edit) storage.edit(edit);
    const { settings, game } = loadStored(storage);
    assert.deepEqual({ settings, game }, expected);
  });
}

test("the engine's raw log is not kept", () => {
  const storage = fakeStorage();
  store(SETTINGS, PLAYED, storage);
  assert.match(storage.text(), /"rule":"search"/);
  assert.doesNotMatch(storage.text(), /MESSAGE depth 7/);
});

// A long game whose every engine move carries a wide search: 2.6 MB as JSON with its accounts, far less
// without them.
const WIDE_DECISION = { ...DECISION, candidates: Array.from({ length: 120 }, (_, i) => ({ x: i % 20, y: Math.floor(i / 20), name: 'a20', score: 0, exact: true })) };
const LONG_GAME = {
  ...GAME,
  moves: Array.from({ length: 400 }, (_, i) => ({ x: i % 20, y: Math.floor(i / 20), ms: 5, by: 'engine', decision: WIDE_DECISION, level: 'full' })),
  shown: 400,
};
const LONG_NAMES = { ...GAME, names: { black: 'n'.repeat(2_000_000), white: '' } };

// What is written is always read back, and the settings are never lost with a game that does not fit.
const writes = [
  { name: 'a game fits whole', game: GAME, kept: 'all', expected: { settings: SETTINGS, game: GAME } },
  {
    name: 'a game over the size cap with its accounts is kept without them',
    game: LONG_GAME,
    kept: 'moves',
    expected: { settings: SETTINGS, game: { ...LONG_GAME, moves: LONG_GAME.moves.map((m) => ({ ...m, decision: null })) } },
  },
  { name: 'a game over the size cap even without them is refused, the settings kept', game: LONG_NAMES, kept: 'none', expected: { settings: SETTINGS, game: null } },
  {
    name: 'a storage that takes only the settings keeps them',
    game: GAME,
    storage: { failingWrites: 2 },
    kept: 'none',
    expected: { settings: SETTINGS, game: null },
  },
  { name: 'a storage that takes nothing says so', game: GAME, storage: { failingWrites: Infinity }, kept: 'unavailable', expected: NOTHING_KEPT },
];

for (const { name, game, storage: options, kept, expected } of writes) {
  test(`writing the game: ${name}`, () => {
    const storage = fakeStorage(options);
    assert.equal(store(SETTINGS, game, storage), kept);
    const { settings, game: read } = loadStored(storage);
    assert.deepEqual({ settings, game: read }, expected);
  });
}

test('what the page kept before this version is read back', () => {
  // Written by the page as it was: a game at move 2 of 3, its engine move with its account.
  const text = readFileSync(new URL('./fixtures/stored-v1.json', import.meta.url), 'utf8');
  const storage = fakeStorage();
  storage.setItem('quintet-page', text.trim());
  const { settings, game } = loadStored(storage);
  // The heat map, on then by default, starts off once.
  assert.deepEqual(settings, { mode: 'white', strength: 'easy', pace: 0, numbers: true, overlay: 'none', scoreNumbers: false, scoreBar: false });
  assert.deepEqual(game.moves.map(({ x, y, by }) => `${x},${y},${by}`), ['9,9,human', '10,10,engine', '3,3,human']);
  assert.equal(game.shown, 2);
  assert.equal(game.moves[1].decision.rule, 'search');
});

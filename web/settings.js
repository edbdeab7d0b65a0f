// The player's settings and the game in progress, kept in the browser's storage and checked on reload.
// A reload (or a phone that drops the tab) comes back to the same position with the same settings.
// What is read back is checked: anything malformed is passed over and the page starts as new.

/// The strengths offered: the search depth sent to the engine (or Strong, the engine's own evaluation and
/// search, instead of a depth) and its time per move. Levels up to the engine's own (depth 7) get a turn long
/// enough that no search runs out of time; Deep searches deeper while its turn allows, and Strong uses its
/// turn as it sees fit. The engine keeps 300 ms of every turn back, so no turn here is near that. A Strong
/// strength keeps depth 15 only so that advice at it searches as Deep's does.
export const STRENGTHS = [
  { key: 'beginner', name: 'Beginner', depth: 1, turnMs: 10_000 },
  { key: 'easy', name: 'Easy', depth: 3, turnMs: 10_000 },
  { key: 'medium', name: 'Medium', depth: 5, turnMs: 10_000 },
  { key: 'full', name: 'Full', depth: 7, turnMs: 10_000 },
  { key: 'deep-1', name: 'Deep, 1 s', depth: 15, turnMs: 1_000 },
  { key: 'deep-3', name: 'Deep, 3 s', depth: 15, turnMs: 3_000 },
  { key: 'deep-10', name: 'Deep, 10 s', depth: 15, turnMs: 10_000 },
  { key: 'strong-1', name: 'Strong, 1 s', depth: 15, strong: true, turnMs: 1_000 },
  { key: 'strong-3', name: 'Strong, 3 s', depth: 15, strong: true, turnMs: 3_000 },
  { key: 'strong-10', name: 'Strong, 10 s', depth: 15, strong: true, turnMs: 10_000 },
];
const DEFAULT_STRENGTH = 'full';

/// The deepest search of a hint or a review. They run in the page's second engine with no clock, so that
/// they never time out and never disturb the game's engine; Deep's 15 would take minutes a move there, so
/// at Deep and at Strong they search as deep as Full does.
const MOST_ADVICE_DEPTH = 7;

/// The depth of a hint or a review at a strength, and whether it is less than the strength's own.
export function adviceDepthOf(key) {
  const { depth } = strengthOf(key);
  return { depth: Math.min(depth, MOST_ADVICE_DEPTH), capped: depth > MOST_ADVICE_DEPTH };
}

/// The pauses offered between moves when the engine plays itself, in milliseconds.
export const PACES = [0, 500, 1000, 2000, 3000];
export const DEFAULT_PACE = 1000;

const MODES = ['black', 'white', 'watch'];

/// The strength of a key; the default for one that is not offered.
export function strengthOf(key) {
  return STRENGTHS.find((s) => s.key === key) ?? STRENGTHS.find((s) => s.key === DEFAULT_STRENGTH);
}

/// The one key every tab kept its game under before each game had a key of its own (storage.js).
export const OLD_STORAGE_KEY = 'quintet-page';
// Version 2 turned the heat map off by default: what version 1 kept is read with it off, once. Version 3
// shows one thing at a time on the board (`overlay`) where version 2 had a switch for each.
const VERSION = 3;
const READ_VERSIONS = [1, 2, 3];

/// What the board can show over the stones, one at a time.
export const OVERLAYS = ['none', 'line', 'hint', 'threats', 'heat'];
const MOST_STORED_CHARS = 2_000_000;

export const DEFAULT_SETTINGS = Object.freeze({
  mode: 'black',
  strength: DEFAULT_STRENGTH,
  pace: DEFAULT_PACE,
  numbers: false,
  overlay: 'none',
  scoreNumbers: false,
  scoreBar: false,
});

const isSquareNumber = (n) => Number.isInteger(n) && n >= 0 && n < 20;

/// The settings as stored, each checked on its own: a bad one falls back to its default.
export function checkedSettings(stored) {
  const s = stored && typeof stored === 'object' ? stored : {};
  return {
    mode: MODES.includes(s.mode) ? s.mode : DEFAULT_SETTINGS.mode,
    strength: STRENGTHS.some((x) => x.key === s.strength) ? s.strength : DEFAULT_SETTINGS.strength,
    pace: PACES.includes(s.pace) ? s.pace : DEFAULT_SETTINGS.pace,
    numbers: typeof s.numbers === 'boolean' ? s.numbers : DEFAULT_SETTINGS.numbers,
    overlay: OVERLAYS.includes(s.overlay) ? s.overlay : DEFAULT_SETTINGS.overlay,
    scoreNumbers: typeof s.scoreNumbers === 'boolean' ? s.scoreNumbers : DEFAULT_SETTINGS.scoreNumbers,
    scoreBar: typeof s.scoreBar === 'boolean' ? s.scoreBar : DEFAULT_SETTINGS.scoreBar,
  };
}

const isSquare = (s) => s && isSquareNumber(s.x) && isSquareNumber(s.y);

// An engine's decision as kept: what the panel and the heat map read from it, or null.
function checkedDecision(d) {
  if (!d || typeof d !== 'object' || typeof d.rule !== 'string' || !isSquare(d.move)) return null;
  if (!Array.isArray(d.candidates) || !d.candidates.every((c) => isSquare(c) && (c.score === null || Number.isInteger(c.score)))) return null;
  if (!Array.isArray(d.best) || !d.best.every(isSquare)) return null;
  if (d.recommended != null && !isSquare(d.recommended)) return null;
  const isCount = (n) => Number.isInteger(n) && n >= 0;
  if (d.searched && !(isCount(d.depth) && isCount(d.nodes) && isCount(d.milliseconds))) return null;
  return d;
}

/// The game as stored, or null when it is not one: moves on the board, each square once, a view
/// inside them, a verdict the referee gave.
export function checkedGame(stored) {
  if (!stored || typeof stored !== 'object' || !Array.isArray(stored.moves) || stored.moves.length > 400) return null;
  const seen = new Set();
  const moves = [];
  for (const m of stored.moves) {
    if (!m || !isSquareNumber(m.x) || !isSquareNumber(m.y) || seen.has(m.x * 20 + m.y)) return null;
    seen.add(m.x * 20 + m.y);
    moves.push({
      x: m.x,
      y: m.y,
      ms: Number.isInteger(m.ms) && m.ms >= 0 ? m.ms : 0,
      by: ['engine', 'human', 'record'].includes(m.by) ? m.by : 'record',
      decision: checkedDecision(m.decision),
      level: typeof m.level === 'string' ? m.level : null,
    });
  }
  const shown = Number.isInteger(stored.shown) ? Math.max(0, Math.min(moves.length, stored.shown)) : moves.length;
  const v = stored.verdict;
  const results = ['goes-on', 'black-wins', 'white-wins', 'draw'];
  if (!v || !results.includes(v.result) || !Array.isArray(v.five) || !v.five.every((s) => isSquareNumber(s?.x) && isSquareNumber(s?.y))) {
    return null;
  }
  const name = (n) => (typeof n === 'string' ? n.slice(0, 200) : '');
  return {
    moves,
    shown,
    names: { black: name(stored.names?.black), white: name(stored.names?.white) },
    unnamed: stored.unnamed === true,
    verdict: { result: v.result, five: v.five.map(({ x, y }) => ({ x, y })) },
  };
}

/// Reads what an earlier visit kept under a key: {settings, game (or null), updated (its time, or 0)}, from
/// this version or the ones before.
export function loadStored(storage = globalThis.localStorage, key = OLD_STORAGE_KEY) {
  let stored = null;
  try {
    const text = storage?.getItem(key);
    if (text && text.length <= MOST_STORED_CHARS) stored = JSON.parse(text);
  } catch {
    stored = null;
  }
  if (!stored || !READ_VERSIONS.includes(stored.version)) return { settings: checkedSettings(null), game: null, updated: 0 };
  const older = stored.version < 3 && stored.settings && typeof stored.settings === 'object' ? stored.settings : null;
  // Before version 3 each overlay had its switch; the heat map came first. Version 1's heat map, on by
  // default then, is read as off.
  const overlay = older && ((stored.version === 2 && older.heat === true && 'heat') || (older.threats === true && 'threats'));
  const settings = checkedSettings(older ? { ...older, overlay: overlay || 'none' } : stored.settings);
  const updated = Number.isFinite(stored.updated) ? stored.updated : 0;
  return { settings, game: checkedGame(stored.game), updated };
}

/// Keeps the settings and the game, and says how much of the game was kept: 'all', 'moves' (without the
/// engine's accounts of its moves, when they do not fit), 'none' (the game does not fit at all; the
/// settings are kept alone) or 'unavailable' (storage is switched off or full: nothing is kept). Nothing
/// is written that a reload would refuse to read back. `key` is where, `updated` the time it is kept with.
export function store(settings, game, storage = globalThis.localStorage, { key = OLD_STORAGE_KEY, updated = 0 } = {}) {
  // The raw engine log is for the page's one look at it; it is not kept.
  const moves = game.moves.map(({ log, ...move }) => move);
  const tries = [
    { kept: 'all', game: { ...game, moves } },
    { kept: 'moves', game: { ...game, moves: moves.map((m) => ({ ...m, decision: null })) } },
    { kept: 'none', game: null },
  ];
  for (const { kept, game: g } of tries) {
    const text = JSON.stringify({ version: VERSION, updated, settings, game: g });
    if (text.length > MOST_STORED_CHARS) continue;
    try {
      storage?.setItem(key, text);
      return kept;
    } catch {
      // Storage is full or switched off: try with less.
    }
  }
  return 'unavailable';
}

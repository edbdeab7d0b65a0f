// Tests of the page's sentences as pure functions, without a browser: counts, brackets, and the words a
// player reads in place of the engine's own.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Game } from '../game.js';
import { STRENGTHS } from '../settings.js';
import { VERDICTS, decisionText, hintText, playerName, reviewText, strengthText } from '../words.js';

const square = (x, y) => ({ x, y, name: 'k10' });

// A search at depth 1 over one root, its square first chosen from the opponent's threats.
const SHALLOW = {
  rule: 'threat-square',
  move: square(10, 10),
  searched: true,
  recommended: square(10, 10),
  recommendedFrom: 'opponent',
  candidates: [{ ...square(10, 10), score: 0, exact: true }],
  best: [square(10, 10)],
  depth: 1,
  nodes: 3,
  milliseconds: 0,
  timeRanOut: false,
};
const HINT = { colour: 'Black', square: 'l7', words: 'makes a four (five at l7)' };
const REVIEW = { running: true, done: 0, steps: 3, depth: 1, capped: false, result: null };

// No count of one with a plural, no full stop inside brackets, no brackets closed twice, and none of the
// engine's own names for its rules.
const FAULTS = [/\b1 moves\b/, /\.\)/, /\)\)/, /threat rules/, /pointed to/];

const sentences = [
  ...STRENGTHS.map((s) => ({ what: `strength ${s.key}`, text: strengthText(s) })),
  { what: 'a depth-1 search', text: decisionText(SHALLOW, { mode: 'black' }) },
  { what: 'a depth-1 search, watched', text: decisionText(SHALLOW, { mode: 'watch' }) },
  { what: 'a hint at depth 1', text: hintText({ hint: HINT, depth: 1, capped: false }) },
  { what: 'a hint searched less deep than Deep', text: hintText({ hint: HINT, depth: 7, capped: true }) },
  { what: 'a review at depth 1', text: reviewText(REVIEW) },
  ...VERDICTS.map((v) => ({ what: `verdict ${v.key}`, text: v.words })),
];

for (const { what, text } of sentences) {
  test(`the page's words: ${what}`, () => {
    for (const fault of FAULTS) assert.doesNotMatch(text, fault, text);
  });
}

test("Deep's clock is said in the singular, and a move prevented is one that would have", () => {
  assert.match(strengthText(STRENGTHS.find((s) => s.key === 'deep-1')), /as far as 1 s a move allows\)$/);
  assert.match(VERDICTS.find((v) => v.key === 'double-threat-allowed').words, /would have prevented/);
});

test('the player is named in a record as on the page, and a record without names keeps its sides unnamed', () => {
  const game = new Game();
  const state = { game, mode: 'black', strength: 'full' };
  assert.deepEqual(
    ['black', 'white'].map((c) => playerName(state, c, { forRecord: true })),
    ['You', 'Quintet (Full)'],
  );
  game.load([{ x: 9, y: 9, ms: 0 }], { black: '', white: '' }, { result: 'goes-on', five: [] });
  assert.deepEqual(['black', 'white'].map((c) => playerName(state, c)), ['', '']);
  game.load([{ x: 9, y: 9, ms: 0 }], { black: 'Ann', white: '' }, { result: 'goes-on', five: [] });
  assert.deepEqual(['black', 'white'].map((c) => playerName(state, c)), ['Ann', 'Quintet (Full)']);
});

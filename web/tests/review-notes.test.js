// Tests of every note the review writes, as the page shows it, without a browser: the built engine module
// reviews games that give each of the page's verdicts, and each reviewed move's sentence is read as the
// move list and the line under the board show it. With "Show the numbers" off no evaluation's figure (a
// signed score or a bound) is left, and every sentence ends with its stop. A verdict the page names that no
// game here gives fails the test (but those listed as having none yet): a new verdict brings a game of its own.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { Engine } from '../engine.js';
import { VERDICTS, reviewNoteText, squareOfName } from '../words.js';
import { SITE } from './browser.js';
import { InProcessWorker, moduleFactory } from './in-process-worker.js';

// Games, each written for a verdict (or two); the last, a real game's first twenty moves, for the engine's
// differing moves with their evaluations.
const GAMES = [
  'h8 a1 i8 t1 j8 a20 k8 t20 c15', // five missed
  'h8 g8 i8 a1 j8 t1 k8 a20', // four not blocked
  'h8 a1 i8 t1 j8 a20', // open three not blocked
  'h8 a1 i8 t1 j8 a20 c15', // win missed
  'h8 g8 i8 a1 j8 t1 k11 a20', // loss allowed
  'h8 g8 i8 a1 j8 t1 k10 a20 k9 t20', // already lost
  'g8 h8 c15 i8 d15 j8 e15 k9 a1 k10 t20 b15 f15',
  'h8 a1 i8 a2 j8 a3 t20 a4 s20 t1',
  'h8 g8 i8 a1 j8 t1 k8 l8', // engine agrees
  'j11', // engine differs
  'j10 k12 k11 l9 k9 i8 l12 i9 j9 i11 m13 n14 i10 k7 j8 j11 j7 j6 k10 l10',
];

// Verdicts no game here gives yet: a double threat allowed needs a position not lost before the move whose
// loss after it is one stone's double threat, and neither the review's own tests nor these hold one.
const NO_GAME_YET = ['double-threat-allowed'];

// A figure of an evaluation: a signed number, or a bound.
const FIGURE = /(^|[\s(:,])[+−-]\d|[≤≥]/;

const squares = (names) => names.split(' ').map(squareOfName);

test('every note the review writes reads without figures with the numbers off, and ends each sentence with its stop', async () => {
  const engine = await Engine.create({ worker: new InProcessWorker(moduleFactory(path.join(SITE, 'quintet-engine.js'))) });
  try {
    const seen = new Set();
    let notes = 0;
    for (const game of GAMES) {
      assert.equal((await engine.reviewStart({ moves: squares(game), depth: 5 })).ok, true, game);
      for (let step = await engine.reviewStep(); step.done < step.steps; step = await engine.reviewStep());
      const { review } = await engine.reviewResult();
      const turning = [review.summary.black.turning_point, review.summary.white.turning_point];
      for (const judgement of review.moves) {
        seen.add(judgement.verdict);
        notes += 1;
        for (const numbers of [false, true]) {
          const text = reviewNoteText(judgement, { numbers, turning: turning.includes(judgement.number) });
          const where = `${game}, move ${judgement.number}: ${text}`;
          if (!numbers) assert.doesNotMatch(text, FIGURE, where);
          // Each sentence ends with its stop: a bracket or a word never ends one, nor the text.
          assert.match(text, /[.!?]$/, where);
          assert.doesNotMatch(text, /[^.!?] After it:/, where);
          assert.doesNotMatch(text, /\.\./, where);
        }
      }
    }
    assert.ok(notes > 40, `${notes} notes read`);
    assert.deepEqual(VERDICTS.map((v) => v.key).filter((key) => !seen.has(key) && !NO_GAME_YET.includes(key)), [], 'a verdict that no game here gives');
  } finally {
    engine.terminate();
  }
});

test("a note's figures go with the numbers off, and its sentences keep their stops", () => {
  const cases = [
    {
      judgement: { verdict: 'engine-differs', note: 'the engine plays i12 (evaluations: i12 +2, this move ≤-1)', score: 0, exact: true, outcome: null },
      off: 'Engine differs: the engine plays i12. After it: Even.',
      on: 'Engine differs: the engine plays i12 (evaluations: i12 +2, this move ≤-1). After it: Even (0).',
    },
    {
      judgement: { verdict: 'win-missed', note: 'Black had a win by force in 3: g8 (f8) k8; c15 keeps no proven win', score: null, outcome: null },
      off: 'Win missed: Black had a win by force in 3: g8 (f8) k8; c15 keeps no proven win.',
    },
    { judgement: { verdict: 'engine-agrees', note: '', score: null, outcome: null }, off: 'Engine agrees.' },
  ];
  for (const { judgement, off, on = off } of cases) {
    assert.equal(reviewNoteText(judgement), off);
    assert.equal(reviewNoteText(judgement, { numbers: true }), on);
  }
});

// Tests of the board view as a pure function of its state: the labels, stones, marks and heat map.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { renderBoard } from '../board-view.js';
import { scoreText, squareName } from '../words.js';

test('squares are named as quintet-play labels them', () => {
  for (const [square, name] of [
    [{ x: 0, y: 0 }, 'a20'],
    [{ x: 10, y: 10 }, 'k10'],
    [{ x: 19, y: 19 }, 't1'],
    [{ x: 7, y: 12 }, 'h8'],
  ]) {
    assert.equal(squareName(square), name);
  }
});

test('a score that is only a bound is shown as one', () => {
  assert.equal(scoreText({ score: 3, exact: true }), '3');
  assert.equal(scoreText({ score: -2, exact: false }), '≤-2');
});

test('the drawing shows the stones, the last move, the five, the numbers and the heat map', () => {
  const five = [0, 1, 2, 3, 4].map((i) => ({ x: 3 + i, y: 5 }));
  const stones = five.flatMap((s, i) => [
    { ...s, colour: 'black' },
    { x: 3 + i, y: 6, colour: 'white' },
  ]).slice(0, 9);
  const plain = renderBoard({ stones, last: five[4], five });
  assert.equal((plain.match(/class="stone stone-black/g) ?? []).length, 5);
  assert.equal((plain.match(/class="stone stone-white/g) ?? []).length, 4);
  assert.equal((plain.match(/stone-five/g) ?? []).length, 5, 'only the five is marked');
  assert.match(plain, /class="last-mark last-on-black"/);
  assert.doesNotMatch(plain, /stone-number/);
  // Every label from a to t and 1 to 20, on both sides.
  for (const label of ['a', 't', '1', '20']) assert.equal((plain.match(new RegExp(`>${label}</text>`, 'g')) ?? []).length, 2);

  const numbered = renderBoard({ stones, numbers: true });
  assert.equal((numbered.match(/class="stone-number/g) ?? []).length, 9);

  const heat = [
    { x: 10, y: 10, score: 2, exact: true, best: true },
    { x: 11, y: 10, score: 1, exact: false, best: false },
    { x: 3, y: 5, score: 0, exact: true, best: false }, // under a stone: no label
    { x: 8, y: 5, score: 4, exact: true, best: false }, // the move then played
  ];
  const heated = renderBoard({ stones, heat, chosen: { x: 8, y: 5 } });
  assert.equal((heated.match(/class="heat-cell/g) ?? []).length, 4);
  assert.equal((heated.match(/heat-best/g) ?? []).length, 1);
  assert.deepEqual([...heated.matchAll(/class="heat-score"[^>]*>([^<]*)</g)].map((m) => m[1]), ['2', '≤1']);
  assert.deepEqual([...heated.matchAll(/class="heat-score heat-played"[^>]*>([^<]*)</g)].map((m) => m[1]), ['4']);
  // Without the numbers, the warmth alone: no score written, the played square still marked.
  const warmth = renderBoard({ stones, heat, chosen: { x: 8, y: 5 }, heatNumbers: false });
  assert.equal((warmth.match(/class="heat-cell/g) ?? []).length, 4);
  assert.deepEqual([...warmth.matchAll(/class="heat-score[^"]*"[^>]*>([^<]*)</g)].map((m) => m[1]), ['']);
  // The same state draws the same board.
  assert.equal(renderBoard({ stones, heat, chosen: { x: 8, y: 5 } }), heated);
});

test('a small screen draws labels on two sides, a ghost stone only on a free square, and the cursor on a band', () => {
  const wide = renderBoard({});
  const compact = renderBoard({ compact: true, ghost: { x: 9, y: 9, colour: 'black' }, cursor: { x: 0, y: 0 } });
  assert.equal((wide.match(/>a<\/text>/g) ?? []).length, 2);
  assert.equal((compact.match(/>a<\/text>/g) ?? []).length, 1);
  assert.match(compact, /class="ghost ghost-black" data-square="j11"/);
  assert.match(compact, /class="cursor-halo"[^>]*\/><rect class="cursor"/);
  const onStone = renderBoard({ stones: [{ x: 9, y: 9, colour: 'white' }], ghost: { x: 9, y: 9, colour: 'black' } });
  assert.doesNotMatch(onStone, /ghost/);
});

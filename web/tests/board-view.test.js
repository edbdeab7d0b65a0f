// The board view is a pure function of its state: the labels, stones, marks and heat map it draws.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { renderBoard, scoreText, squareName } from '../board-view.js';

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
  assert.equal(scoreText({ score: 3, bound: 'exact' }), '3');
  assert.equal(scoreText({ score: 3, bound: 'lower' }), '≥3');
  assert.equal(scoreText({ score: -2, bound: 'upper' }), '≤-2');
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
    { x: 10, y: 10, score: 2, bound: 'exact', best: true },
    { x: 11, y: 10, score: 1, bound: 'upper', best: false },
    { x: 3, y: 5, score: 0, bound: 'exact', best: false }, // under a stone: no label
  ];
  const heated = renderBoard({ stones, heat });
  assert.equal((heated.match(/class="heat-cell/g) ?? []).length, 3);
  assert.equal((heated.match(/heat-best/g) ?? []).length, 1);
  assert.deepEqual([...heated.matchAll(/class="heat-score"[^>]*>([^<]*)</g)].map((m) => m[1]), ['2', '≤1']);
  // The same state draws the same board.
  assert.equal(renderBoard({ stones, heat }), heated);
});

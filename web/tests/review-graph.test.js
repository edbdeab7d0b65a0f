// Tests of the review's graph: where each score lies, and what a move without a score still gets.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { renderReviewGraph, scoreY } from '../review-graph.js';

test("fives lie on the edges, every other score between them in order, from Black's side up", () => {
  const ys = [5, 11, 3, 0, -3, -11, -5].map(scoreY);
  for (let i = 1; i < ys.length; ++i) assert.ok(ys[i - 1] < ys[i], `score ${i} lies below the one before`);
  assert.ok(scoreY(11) - scoreY(5) >= 10, 'a five stands apart from +11');
  assert.equal(scoreY(40), scoreY(11), 'past the scale a score stays inside it');
});

test('a move without a score breaks the line, has no point, and still takes a click', () => {
  const moves = [
    { number: 1, square: 'k10', score: 0, verdict: 'engine-agrees' },
    { number: 2, square: 'l11', score: null, verdict: 'engine-agrees' },
    { number: 3, square: 'j9', score: 2, verdict: 'engine-differs' },
    { number: 4, square: 'l9', score: 5, verdict: 'engine-agrees' },
  ];
  const svg = renderReviewGraph({ moves, shown: 3, turning: [3], total: 6 });
  assert.deepEqual([...svg.matchAll(/data-number="(\d+)"/g)].map((m) => m[1]), ['1', '2', '3', '4']);
  assert.equal((svg.match(/class="graph-point/g) ?? []).length, 3);
  assert.match(svg, /class="graph-line" d="M[\d.]+ [\d.]+M[\d.]+ [\d.]+L[\d.]+ 8\.0"/);
  assert.match(svg, /data-turning="3"/);
  assert.equal((svg.match(/class="graph-shown"/g) ?? []).length, 1);
  assert.match(svg, /<title>Move 2: l11, no search<\/title>/);
});

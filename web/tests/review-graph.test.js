// Tests of the review's graph: where each score lies, and what a move without a score still gets.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pointY, renderReviewGraph, scoreY } from '../review-graph.js';

test("only outcomes lie on the edges; evaluations, ±5 too, lie between them in order, from Black's side up", () => {
  const black = { winner: 'Black', moves: 1, by: 'five' };
  const white = { winner: 'White', moves: 0, by: 'five' };
  const points = [
    { outcome: black, score: 0 },
    { score: 11 },
    { score: 5 },
    { score: 3 },
    { score: 0 },
    { score: -5 },
    { score: -11 },
    { outcome: white, score: 5 },
  ];
  const ys = points.map(pointY);
  for (let i = 1; i < ys.length; ++i) assert.ok(ys[i - 1] < ys[i], `point ${i} lies below the one before`);
  assert.ok(pointY({ score: 11 }) - pointY({ outcome: black }) >= 10, 'a win stands apart from +11');
  assert.equal(scoreY(40), scoreY(11), 'past the scale a score stays inside it');
  assert.equal(pointY({ score: null }), null);
});

test('a move without a score breaks the line, has no point, and still takes a click', () => {
  const moves = [
    { number: 1, square: 'k10', score: 0, verdict: 'engine-agrees' },
    { number: 2, square: 'l11', score: null, verdict: 'engine-agrees' },
    { number: 3, square: 'j9', score: 2, verdict: 'engine-differs' },
    { number: 4, square: 'l9', score: 5, outcome: { winner: 'Black', moves: 0, by: 'five' }, verdict: 'engine-agrees' },
  ];
  const svg = renderReviewGraph({ moves, shown: 3, turning: [3], total: 6 });
  assert.deepEqual([...svg.matchAll(/data-number="(\d+)"/g)].map((m) => m[1]), ['1', '2', '3', '4']);
  assert.equal((svg.match(/class="graph-point/g) ?? []).length, 3);
  assert.match(svg, /class="graph-line" d="M[\d.]+ [\d.]+M[\d.]+ [\d.]+L[\d.]+ 8\.0"/);
  assert.match(svg, /data-turning="3"/);
  assert.equal((svg.match(/class="graph-shown"/g) ?? []).length, 1);
  assert.match(svg, /<title>Move 2: l11, no search<\/title>/);
});

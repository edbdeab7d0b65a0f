// Tests of where a game stands in words, without a browser: only an outcome (a five, or a proven line)
// ever says "wins"; an evaluation, however large, is read in bands. And the pure parts of the board's
// line and the score bar, from fixtures of the engine's JSON.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Game } from '../game.js';
import { barStanding, shownLine } from '../views.js';
import { candidateWords, decisionText, hintText, resultWords, reviewText, squareOfName, standingText } from '../words.js';

const WINNING = /\bwins?\b|\bwon\b|\blos(e|es|t)\b/;

test('an outcome says who wins and how; an evaluation never does, at any value', () => {
  const cases = [
    [{ outcome: { winner: 'Black', moves: 7, by: 'proof' }, score: null }, {}, 'Black wins by force in 7'],
    [{ outcome: { winner: 'White', moves: 1, by: 'five' }, score: 5 }, {}, 'White wins in 1'],
    [{ outcome: { winner: 'Black', moves: 0, by: 'five' }, score: 5 }, {}, 'Black has won'],
    // From the engine's side: it plays White here.
    [{ outcome: { winner: 'own', moves: 3, by: 'proof' } }, { side: 'White', other: 'Black' }, 'White wins by force in 3'],
    [{ outcome: { winner: 'opponent', moves: 2, by: 'proof' } }, { side: 'White', other: 'Black' }, 'Black wins by force in 2'],
    [{ score: 0 }, {}, 'Even'],
    [{ score: -1 }, {}, 'Even'],
    [{ score: 2 }, {}, 'Black is better'],
    [{ score: -4 }, {}, 'White is better'],
    [{ score: 5 }, {}, 'Black is much better'],
    [{ score: -11 }, {}, 'White is much better'],
    [{ score: 3 }, { side: 'White', other: 'Black' }, 'White is better'],
    [{ score: 3 }, { numbers: true }, 'Black is better (+3)'],
    [{ score: -2, exact: false }, { numbers: true }, 'White is better (≤−2)'],
    [{ score: null }, {}, ''],
  ];
  for (const [judged, view, expected] of cases) assert.equal(standingText(judged, view), expected, JSON.stringify(judged));
  for (let score = -11; score <= 11; ++score) {
    for (const numbers of [false, true]) assert.doesNotMatch(standingText({ score }, { numbers }), WINNING, `evaluation ${score}`);
  }
});

test("a candidate in the engine's panel, from its side", () => {
  const cases = [
    [{ score: null, outcome: { winner: 'own', moves: 3, by: 'proof' } }, 'wins by force in 3'],
    [{ score: null, outcome: { winner: 'opponent', moves: 1, by: 'five' } }, 'loses in 1'],
    [{ score: 11, exact: true, outcome: null }, 'much better'],
    [{ score: -3, exact: true, outcome: null }, 'worse'],
    [{ score: 1, exact: true, outcome: null }, 'even'],
    [{ score: 4, exact: false, outcome: null }, 'at best better'],
  ];
  for (const [candidate, expected] of cases) assert.equal(candidateWords(candidate), expected);
});

// A decision of the engine's JSON: a search whose played root is judged as given.
function decision(played) {
  const move = { x: 9, y: 8, name: 'j12' };
  return {
    rule: 'search',
    move,
    outcome: played.outcome ?? null,
    recommended: move,
    recommendedFrom: 'own',
    searched: true,
    candidates: [{ ...move, exact: true, ...played }],
    best: [move],
    line: ['j12', 'k11', 'i13'],
    depth: 7,
    nodes: 345,
    milliseconds: 12,
    timeRanOut: false,
  };
}

test('the account of a move says "wins" from an outcome and only then', () => {
  const proven = decision({ score: null, outcome: { winner: 'own', moves: 4, by: 'proof' } });
  assert.match(decisionText(proven), /chose j12 \(it wins by force in 4\)/);
  for (const score of [11, 5, -5, -11, 0]) {
    const judged = decision({ score, outcome: null });
    for (const numbers of [false, true]) assert.doesNotMatch(decisionText(judged, { numbers }), WINNING, `evaluation ${score}`);
  }
  assert.match(decisionText(decision({ score: 6, outcome: null }), { numbers: true }), /\(it stands much better after it, evaluation 6\)/);
  // The deep level's rules that a proof decides, without a search.
  const unsearched = (rule, outcome) => ({ ...decision({}), rule, outcome, searched: false, candidates: [] });
  assert.equal(
    decisionText(unsearched('proven-win', { winner: 'own', moves: 3, by: 'proof' })),
    'It found a forced win and plays its first move, j12: it wins by force in 3.',
  );
  assert.equal(
    decisionText(unsearched('longest-loss', { winner: 'opponent', moves: 3, by: 'proof' })),
    'Every move loses by force; j12 holds out longest: it loses by force in 3.',
  );
});

test('a hint from a proof says its win once; one from an evaluation never says it', () => {
  const proof = {
    colour: 'Black',
    square: 'f13',
    words: 'Black wins by force in 4: f13 (g12) h14 (i15) j16',
    score: null,
    outcome: { winner: 'Black', moves: 4, by: 'proof' },
    line: ['f13', 'g12', 'h14', 'i15', 'j16'],
  };
  const text = hintText({ hint: proof, depth: 7, capped: false });
  assert.equal(text.match(/wins by force/g).length, 1, text);
  const judged = { colour: 'White', square: 'k10', words: 'a quiet move', score: 11, outcome: null };
  assert.match(hintText({ hint: judged, depth: 7, capped: false }), /After it: White is much better\./);
  assert.doesNotMatch(hintText({ hint: judged, depth: 7, capped: false }), WINNING);
});

test("a hint names each move of its proof and says the depth it searched, not the strength's", () => {
  const proof = {
    colour: 'Black',
    square: 'j8',
    words: 'makes an open three at j8–j10',
    score: null,
    outcome: { winner: 'Black', moves: 4, by: 'proof' },
    proof_words: "Black wins by force: j8, then l10 after White's j11, then k10 after White's i7, then m10 after White's h10",
    depth: 7,
  };
  const text = hintText({ hint: proof, depth: 1, capped: false });
  assert.match(text, /Black wins by force: j8, then l10 after White's j11, then k10 after White's i7, then m10 after White's h10\./);
  assert.match(text, /Searched 7 moves deep\./);
  assert.doesNotMatch(text, /1 move deep/);
  assert.equal(text.match(/wins by force/g).length, 1, text);
  // A rule that decided without a search says no depth.
  assert.doesNotMatch(hintText({ hint: { ...proof, depth: 0 }, depth: 1, capped: false }), /Searched/);
});

test("the review's turning points: the move that decided, no decisive move, and an opening lost by force", () => {
  const summary = (black, white) => ({
    running: false,
    depth: 7,
    capped: false,
    result: { moves: [], summary: { black, white, reading: "Read from the review's proofs: a side's turning point is …" } },
  });
  const none = { turning_point: null, reason: null, no_decisive_move: false, lost_from: null, lost_before_first_move: false };
  const decided = { ...none, turning_point: 13, reason: 'win-missed' };
  const undecided = { ...none, no_decisive_move: true, lost_from: 12 };
  const opening = { ...none, no_decisive_move: true, lost_from: 8, lost_before_first_move: true };
  const text = reviewText(summary(decided, undecided));
  assert.match(text, /Black's turning point: move 13 \(a win by force was there, and this move let it go\)\./);
  assert.match(text, /White's turning point: no decisive move found; lost by move 12 at the latest\./);
  assert.match(text, /Read from the review's proofs/);
  assert.doesNotMatch(text, /before a mistake of its own/);
  assert.match(reviewText(summary(none, opening)), /Black: no turning point\. White's turning point: no decisive move found; lost by move 8 at the latest, its first, before a mistake of its own\./);
});

test('the end of a game: who won, the five, or the full board', () => {
  const game = new Game();
  game.moves = Array.from({ length: 9 }, () => ({}));
  game.shown = 9;
  game.verdict = { result: 'black-wins', five: ['l10', 'h10', 'j10', 'k10', 'i10'].map(squareOfName) };
  assert.deepEqual(resultWords({ game, mode: 'black' }), { title: 'You win', how: 'Black made five in a row from h10 to l10 with move 9.' });
  assert.equal(resultWords({ game, mode: 'white' }).title, 'You lose');
  assert.equal(resultWords({ game, mode: 'watch' }).title, 'Black wins');
  game.verdict = { result: 'draw', five: [] };
  assert.equal(resultWords({ game, mode: 'black' }).title, 'Draw');
});

// A game of named moves, the engine's (White's) carrying the decision given.
function gameOf(names, decisions = {}, shown = names.length) {
  const game = new Game();
  game.moves = names.map((name, i) => ({ ...squareOfName(name), ms: 0, by: decisions[i] ? 'engine' : 'human', decision: decisions[i] ?? null }));
  game.shown = shown;
  return game;
}

test('the line drawn: the rest of the last engine line the game follows, or the review line of the move shown', () => {
  const line = { ...decision({ score: 2 }), line: ['j12', 'k11', 'i13', 'l10'] };
  const names = (found) => found?.moves.map((m) => `${m.colour} ${'abcdefghijklmnopqrst'[m.x]}${20 - m.y}`);
  // After the engine's j12 (move 2): Black's k11 comes next, then White's i13.
  assert.deepEqual(names(shownLine(gameOf(['k10', 'j12'], { 1: line }), null)), ['black k11', 'white i13', 'black l10']);
  // Before it, the whole line from j12; after Black followed it with k11, the rest.
  assert.deepEqual(names(shownLine(gameOf(['k10', 'j12'], { 1: line }, 1), null)), ['white j12', 'black k11', 'white i13', 'black l10']);
  assert.deepEqual(names(shownLine(gameOf(['k10', 'j12', 'k11'], { 1: line }), null)), ['white i13', 'black l10']);
  // Black left the line: nothing is drawn.
  assert.equal(shownLine(gameOf(['k10', 'j12', 'a1'], { 1: line }), null), null);
  assert.equal(shownLine(gameOf(['k10']), null), null);

  // The review's lines: a win missed from the position its move was played in, a loss allowed from after it.
  const review = {
    result: {
      moves: [
        { number: 1, square: 'k10', verdict: 'engine-agrees' },
        { number: 2, square: 'a1', verdict: 'win-missed', line: ['l11', 'm12'] },
        { number: 3, square: 'b1', verdict: 'loss-allowed', line: ['c1', 'd1'] },
      ],
    },
  };
  const game = gameOf(['k10', 'a1', 'b1']);
  const at = (shown) => {
    game.shown = shown;
    return shownLine(game, review);
  };
  assert.deepEqual([names(at(1)), at(1).source], [['white l11', 'black m12'], 'win-missed']);
  assert.deepEqual([names(at(3)), at(3).source], [['white c1', 'black d1'], 'loss-allowed']);
  assert.equal(at(2), null);
});

test('the score bar follows the last engine decision: a full bar only from an outcome', () => {
  const cases = [
    [{ score: null, outcome: { winner: 'own', moves: 3, by: 'proof' } }, 0, 'White wins by force in 3'],
    [{ score: null, outcome: { winner: 'opponent', moves: 2, by: 'proof' } }, 1, 'Black wins by force in 2'],
    [{ score: 11, outcome: null }, null, 'White is much better'],
    [{ score: -11, outcome: null }, null, 'Black is much better'],
    [{ score: 0, outcome: null }, 0.5, 'Even'],
  ];
  for (const [played, black, text] of cases) {
    const bar = barStanding(gameOf(['k10', 'j12', 'a1'], { 1: decision(played) }));
    assert.equal(bar.text, text);
    if (black === null) assert.ok(bar.black > 0.05 && bar.black < 0.95 && !bar.decided, `${text}: ${bar.black}`);
    else assert.equal(bar.black, black);
  }
  assert.equal(barStanding(gameOf(['k10'])).text, 'No judgement yet');
});

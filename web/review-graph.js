// The review's graph: draws the engine's evaluation after each reviewed move as SVG, a pure function.
// Evaluations are from Black's side, one column per move, from -11 to +11. A position that is decided (an
// outcome: a five, or one that nothing stops) sits on the top edge when Black wins, on the bottom edge when
// White does; an evaluation never does, whatever its value. Each column carries its move's number, so a
// click on it goes to that move.

import { escapeText } from './board-view.js';
import { standingText } from './words.js';

const WIDTH = 360;
const HEIGHT = 150;
const LEFT = 40;
const RIGHT = 6;
const TOP = 8;
const BOTTOM = 20;
const EDGE_GAP = 14; // between a win's edge and the +11 or -11 line
const MOST_SCORE = 11;

/// Where an evaluation lies, between the +11 and -11 lines.
export function scoreY(score) {
  const middle = (TOP + HEIGHT - BOTTOM) / 2;
  const half = (HEIGHT - BOTTOM - TOP) / 2 - EDGE_GAP;
  return middle - (Math.max(-MOST_SCORE, Math.min(MOST_SCORE, score)) / MOST_SCORE) * half;
}

/// Where a move's point lies: on its winner's edge when the position after it is decided, else at its
/// evaluation; null where neither is known.
export function pointY({ score, outcome }) {
  if (outcome) return outcome.winner === 'Black' ? TOP : HEIGHT - BOTTOM;
  if (score === null || score === undefined) return null;
  return scoreY(score);
}

/// The hover text of a move's point: the outcome in words, else the evaluation's band from Black's side,
/// its number too when asked for.
function pointText(move, numbers) {
  return standingText(move, { numbers }) || 'no search';
}

/// The SVG text of the graph: moves [{number, square, score (null where no search ran), outcome (null unless
/// decided: {winner: "Black" or "White", moves, by}), verdict}], the
/// number of moves the board shows, the turning points' move numbers, and the total of moves the game
/// will have once reviewed (the columns keep their place while the review runs).
export function renderReviewGraph({ moves, shown = 0, turning = [], total = moves.length, numbers = false }) {
  const columns = Math.max(total, moves.length, 1);
  const step = (WIDTH - LEFT - RIGHT) / columns;
  const x = (number) => LEFT + (number - 0.5) * step;
  const plotBottom = HEIGHT - BOTTOM;
  const parts = [
    `<svg xmlns="http://www.w3.org/2000/svg" class="graph-svg" viewBox="0 0 ${WIDTH} ${HEIGHT}" role="img" aria-label="The evaluation after each move, from Black's side">`,
    `<rect class="graph-area" x="${LEFT}" y="${TOP}" width="${WIDTH - LEFT - RIGHT}" height="${plotBottom - TOP}"/>`,
    `<line class="graph-five" x1="${LEFT}" x2="${WIDTH - RIGHT}" y1="${TOP}" y2="${TOP}"/>`,
    `<line class="graph-five" x1="${LEFT}" x2="${WIDTH - RIGHT}" y1="${plotBottom}" y2="${plotBottom}"/>`,
    `<line class="graph-zero" x1="${LEFT}" x2="${WIDTH - RIGHT}" y1="${scoreY(0)}" y2="${scoreY(0)}"/>`,
  ];
  const label = (y, text) => parts.push(`<text class="graph-label" x="${LEFT - 4}" y="${y}">${text}</text>`);
  label(TOP, 'B wins');
  // The evaluations' scale is a figure: shown only with the numbers; the middle line reads "even" without.
  if (numbers) {
    label(scoreY(MOST_SCORE), '+11');
    label(scoreY(0), '0');
    label(scoreY(-MOST_SCORE), '−11');
  } else {
    label(scoreY(0), 'even');
  }
  label(plotBottom, 'W wins');
  for (const number of [1, ...Array.from({ length: Math.floor(columns / 10) }, (_, i) => (i + 1) * 10)]) {
    parts.push(`<text class="graph-label graph-number" x="${x(number)}" y="${HEIGHT - 6}">${number}</text>`);
  }
  if (shown >= 1 && shown <= columns) {
    parts.push(`<line class="graph-shown" x1="${x(shown)}" x2="${x(shown)}" y1="${TOP}" y2="${plotBottom}"/>`);
  }
  // The line breaks where neither an outcome nor a search gave a point.
  let path = '';
  let drawing = false;
  for (const move of moves) {
    const y = pointY(move);
    if (y === null) {
      drawing = false;
      continue;
    }
    path += `${drawing ? 'L' : 'M'}${x(move.number).toFixed(1)} ${y.toFixed(1)}`;
    drawing = true;
  }
  if (path) parts.push(`<path class="graph-line" d="${path}"/>`);
  for (const number of turning) {
    const at = x(number);
    parts.push(
      `<line class="graph-turning" x1="${at}" x2="${at}" y1="${TOP}" y2="${plotBottom}"/>`,
      `<path class="graph-turning-mark" data-turning="${number}" d="M${at} ${TOP - 1}l5 6l-5 6l-5 -6z"/>`,
    );
  }
  for (const move of moves) {
    const y = pointY(move);
    if (y === null) continue;
    parts.push(
      `<circle class="graph-point verdict-${escapeText(move.verdict)}" cx="${x(move.number).toFixed(1)}" cy="${y.toFixed(1)}" r="${Math.max(1.5, Math.min(3.5, step / 2.5)).toFixed(1)}"/>`,
    );
  }
  // Last, over everything: a column per move, as wide as the move's share, that takes a click.
  for (const move of moves) {
    parts.push(
      `<rect class="graph-hit" data-number="${move.number}" x="${(x(move.number) - step / 2).toFixed(1)}" y="0" width="${step.toFixed(1)}" height="${HEIGHT}">` +
        `<title>${escapeText(`Move ${move.number}: ${move.square}, ${pointText(move, numbers)}`)}</title></rect>`,
    );
  }
  parts.push('</svg>');
  return parts.join('');
}

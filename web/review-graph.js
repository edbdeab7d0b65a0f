// The review's graph: draws the engine's score after each reviewed move as SVG, a pure function.
// The scores are from Black's side, one column per move. A five sits on the top edge (Black's) or the
// bottom edge (White's); every other score lies between them, from -11 to +11. Each column carries its
// move's number, so a click on it goes to that move.

import { escapeText } from './board-view.js';

const WIDTH = 360;
const HEIGHT = 150;
const LEFT = 40;
const RIGHT = 6;
const TOP = 8;
const BOTTOM = 20;
const EDGE_GAP = 14; // between a five's edge and the +11 or -11 line
const MOST_SCORE = 11;
const FIVE = 5;

/// Where a score lies: Black's five on the top edge, White's on the bottom one, the rest in between.
export function scoreY(score) {
  if (score === FIVE) return TOP;
  if (score === -FIVE) return HEIGHT - BOTTOM;
  const middle = (TOP + HEIGHT - BOTTOM) / 2;
  const half = (HEIGHT - BOTTOM - TOP) / 2 - EDGE_GAP;
  return middle - (Math.max(-MOST_SCORE, Math.min(MOST_SCORE, score)) / MOST_SCORE) * half;
}

const signed = (score) => (score > 0 ? `+${score}` : String(score).replace('-', '−'));

/// The SVG text of the graph: moves [{number, square, score (null where no search ran), verdict}], the
/// number of moves the board shows, the turning points' move numbers, and the total of moves the game
/// will have once reviewed (the columns keep their place while the review runs).
export function renderReviewGraph({ moves, shown = 0, turning = [], total = moves.length }) {
  const columns = Math.max(total, moves.length, 1);
  const step = (WIDTH - LEFT - RIGHT) / columns;
  const x = (number) => LEFT + (number - 0.5) * step;
  const plotBottom = HEIGHT - BOTTOM;
  const parts = [
    `<svg xmlns="http://www.w3.org/2000/svg" class="graph-svg" viewBox="0 0 ${WIDTH} ${HEIGHT}" role="img" aria-label="The score after each move, from Black's side">`,
    `<rect class="graph-area" x="${LEFT}" y="${TOP}" width="${WIDTH - LEFT - RIGHT}" height="${plotBottom - TOP}"/>`,
    `<line class="graph-five" x1="${LEFT}" x2="${WIDTH - RIGHT}" y1="${TOP}" y2="${TOP}"/>`,
    `<line class="graph-five" x1="${LEFT}" x2="${WIDTH - RIGHT}" y1="${plotBottom}" y2="${plotBottom}"/>`,
    `<line class="graph-zero" x1="${LEFT}" x2="${WIDTH - RIGHT}" y1="${scoreY(0)}" y2="${scoreY(0)}"/>`,
  ];
  const label = (y, text) => parts.push(`<text class="graph-label" x="${LEFT - 4}" y="${y}">${text}</text>`);
  label(TOP, 'B five');
  label(scoreY(MOST_SCORE), '+11');
  label(scoreY(0), '0');
  label(scoreY(-MOST_SCORE), '−11');
  label(plotBottom, 'W five');
  for (const number of [1, ...Array.from({ length: Math.floor(columns / 10) }, (_, i) => (i + 1) * 10)]) {
    parts.push(`<text class="graph-label graph-number" x="${x(number)}" y="${HEIGHT - 6}">${number}</text>`);
  }
  if (shown >= 1 && shown <= columns) {
    parts.push(`<line class="graph-shown" x1="${x(shown)}" x2="${x(shown)}" y1="${TOP}" y2="${plotBottom}"/>`);
  }
  // The line breaks where no search gave a score.
  let path = '';
  let drawing = false;
  for (const move of moves) {
    if (move.score === null || move.score === undefined) {
      drawing = false;
      continue;
    }
    path += `${drawing ? 'L' : 'M'}${x(move.number).toFixed(1)} ${scoreY(move.score).toFixed(1)}`;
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
    if (move.score === null || move.score === undefined) continue;
    parts.push(
      `<circle class="graph-point verdict-${escapeText(move.verdict)}" cx="${x(move.number).toFixed(1)}" cy="${scoreY(move.score).toFixed(1)}" r="${Math.max(1.5, Math.min(3.5, step / 2.5)).toFixed(1)}"/>`,
    );
  }
  // Last, over everything: a column per move, as wide as the move's share, that takes a click.
  for (const move of moves) {
    const score = move.score === null || move.score === undefined ? 'no search' : `score ${signed(move.score)}`;
    parts.push(
      `<rect class="graph-hit" data-number="${move.number}" x="${(x(move.number) - step / 2).toFixed(1)}" y="0" width="${step.toFixed(1)}" height="${HEIGHT}">` +
        `<title>${escapeText(`Move ${move.number}: ${move.square}, ${score}`)}</title></rect>`,
    );
  }
  parts.push('</svg>');
  return parts.join('');
}

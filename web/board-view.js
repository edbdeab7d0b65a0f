// The board as a pure function of its state: the same state always draws the same SVG. The only
// event it reports is "this square was chosen", by pointer (mouse, pen, touch) from the drawing;
// the keyboard cursor is part of the state, moved by whoever owns that state.

export const SIZE = 20;
const CELL = 32;
const MARGIN = 42;
const SPAN = (SIZE - 1) * CELL;
const EXTENT = SPAN + 2 * MARGIN;
// Labels keep clear of the outer stones.
const LABEL = 13;
const STAR_POINTS = [3, 9, 16];

/// The name of a protocol square as the board labels it: column a..t from the left, row 1..20 from the bottom.
export function squareName({ x, y }) {
  return `${String.fromCharCode(97 + x)}${SIZE - y}`;
}

/// The score as the engine proved it: "≥3" when the search only showed it is at least 3.
export function scoreText({ score, bound }) {
  if (bound === 'lower') return `≥${score}`;
  if (bound === 'upper') return `≤${score}`;
  return String(score);
}

const at = (i) => MARGIN + i * CELL;

/// The drawing's width and height in its own units, and where a square's point lies in them.
export const BOARD_EXTENT = EXTENT;
export const pointOf = ({ x, y }) => ({ x: at(x), y: at(y) });

function escapeText(text) {
  return String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
}

function grid() {
  const parts = [`<rect class="board-wood" x="0" y="0" width="${EXTENT}" height="${EXTENT}" rx="10"/>`];
  const lines = [];
  for (let i = 0; i < SIZE; ++i) {
    lines.push(`M${at(i)} ${at(0)}V${at(SIZE - 1)}`, `M${at(0)} ${at(i)}H${at(SIZE - 1)}`);
  }
  parts.push(`<path class="board-lines" d="${lines.join('')}"/>`);
  for (const x of STAR_POINTS) {
    for (const y of STAR_POINTS) parts.push(`<circle class="board-star" cx="${at(x)}" cy="${at(y)}" r="3.5"/>`);
  }
  for (let i = 0; i < SIZE; ++i) {
    const column = String.fromCharCode(97 + i);
    const row = SIZE - i;
    parts.push(
      `<text class="board-label" x="${at(i)}" y="${LABEL}">${column}</text>`,
      `<text class="board-label" x="${at(i)}" y="${EXTENT - LABEL}">${column}</text>`,
      `<text class="board-label" x="${LABEL}" y="${at(i)}">${row}</text>`,
      `<text class="board-label" x="${EXTENT - LABEL}" y="${at(i)}">${row}</text>`,
    );
  }
  return parts.join('');
}

// Drawn once: the empty board does not depend on the state.
const GRID = grid();

function heatLayer(heat) {
  if (heat.length === 0) return '';
  const scores = heat.map((h) => h.score);
  const low = Math.min(...scores);
  const high = Math.max(...scores);
  const parts = ['<g class="heat">'];
  for (const h of heat) {
    // Warm for the engine's best candidates, cool for its worst; all alike when they tie.
    const t = high === low ? 1 : (h.score - low) / (high - low);
    const hue = Math.round(220 - 200 * t);
    const cls = h.best ? 'heat-cell heat-best' : 'heat-cell';
    parts.push(
      `<rect class="${cls}" x="${at(h.x) - CELL / 2 + 1}" y="${at(h.y) - CELL / 2 + 1}" width="${CELL - 2}" height="${CELL - 2}" rx="5" style="fill:hsl(${hue} 85% 55% / 0.55)"/>`,
    );
  }
  parts.push('</g>');
  return parts.join('');
}

function heatLabels(heat, occupied) {
  if (heat.length === 0) return '';
  const parts = ['<g class="heat-labels">'];
  for (const h of heat) {
    if (occupied.has(h.x * SIZE + h.y)) continue;
    parts.push(`<text class="heat-score" x="${at(h.x)}" y="${at(h.y)}">${escapeText(scoreText(h))}</text>`);
  }
  parts.push('</g>');
  return parts.join('');
}

/// The SVG text of the board for a state:
///   stones: [{x, y, colour: 'black'|'white'}] in the order played (numbered from 1),
///   last: the square of the last move or null, five: the squares of a winning line,
///   numbers: whether to write the move numbers, heat: [{x, y, score, bound, best}] the engine's candidates,
///   cursor: the keyboard cursor's square or null, label: the board's accessible name.
export function renderBoard({ stones = [], last = null, five = [], numbers = false, heat = [], cursor = null, label = 'Board' }) {
  const occupied = new Set(stones.map((s) => s.x * SIZE + s.y));
  const parts = [
    `<svg xmlns="http://www.w3.org/2000/svg" class="board-svg" viewBox="0 0 ${EXTENT} ${EXTENT}" role="img" aria-label="${escapeText(label)}">`,
    GRID,
    heatLayer(heat),
  ];
  // Under the stones, so that it shows between them.
  if (five.length > 0) {
    const ends = [...five].sort((a, b) => a.x - b.x || a.y - b.y);
    const a = ends[0];
    const b = ends[ends.length - 1];
    parts.push(`<line class="five-line" x1="${at(a.x)}" y1="${at(a.y)}" x2="${at(b.x)}" y2="${at(b.y)}"/>`);
  }
  const winning = new Set(five.map((s) => s.x * SIZE + s.y));
  stones.forEach((s, i) => {
    const key = s.x * SIZE + s.y;
    const classes = [`stone stone-${s.colour}`];
    if (winning.has(key)) classes.push('stone-five');
    parts.push(
      `<circle class="${classes.join(' ')}" data-square="${squareName(s)}" cx="${at(s.x)}" cy="${at(s.y)}" r="${CELL * 0.46}"/>`,
    );
    if (numbers) {
      parts.push(`<text class="stone-number number-on-${s.colour}" x="${at(s.x)}" y="${at(s.y)}">${i + 1}</text>`);
    }
  });
  if (last && !numbers) {
    const colour = stones.length > 0 ? stones[stones.length - 1].colour : 'black';
    parts.push(`<circle class="last-mark last-on-${colour}" cx="${at(last.x)}" cy="${at(last.y)}" r="${CELL * 0.14}"/>`);
  } else if (last) {
    parts.push(`<circle class="last-ring" cx="${at(last.x)}" cy="${at(last.y)}" r="${CELL * 0.5}"/>`);
  }
  parts.push(heatLabels(heat, occupied));
  if (cursor) {
    parts.push(
      `<rect class="cursor" x="${at(cursor.x) - CELL / 2}" y="${at(cursor.y) - CELL / 2}" width="${CELL}" height="${CELL}" rx="6"/>`,
    );
  }
  parts.push('</svg>');
  return parts.join('');
}

/// The square under a point of the drawing, or null off the board. The point is in screen pixels.
export function squareAt(svg, clientX, clientY) {
  const matrix = svg.getScreenCTM();
  if (!matrix) return null;
  const point = new DOMPoint(clientX, clientY).matrixTransform(matrix.inverse());
  const x = Math.round((point.x - MARGIN) / CELL);
  const y = Math.round((point.y - MARGIN) / CELL);
  if (x < 0 || y < 0 || x >= SIZE || y >= SIZE) return null;
  return { x, y };
}

/// Calls onSquare({x, y}) when a square of the board drawn inside the host is clicked or tapped.
export function listenForSquares(host, onSquare) {
  host.addEventListener('click', (event) => {
    const svg = host.querySelector('svg');
    if (!svg) return;
    const square = squareAt(svg, event.clientX, event.clientY);
    if (square) onSquare(square);
  });
}

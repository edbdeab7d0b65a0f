// The board view: draws the board as SVG from its state, and reports the square a pointer chose.
// The same state always draws the same SVG. The only event it reports is "this square was chosen", by
// pointer (mouse, pen, touch) from the drawing, with whether a finger chose it; the keyboard cursor and
// the ghost stone are part of the state, moved by whoever owns that state.

import { scoreText, squareName } from './words.js';

export const SIZE = 20;
const CELL = 32;
const STAR_POINTS = [3, 9, 16];

// Two layouts: labels on all four sides, or, on a small screen, on the top and the left only, in a
// narrower margin with larger letters, so that the squares get every pixel the screen has.
const LAYOUTS = {
  wide: { left: 42, top: 42, right: 42, bottom: 42, label: 13, font: 13, sides: ['top', 'bottom', 'left', 'right'] },
  compact: { left: 30, top: 30, right: 17, bottom: 17, label: 14, font: 19, sides: ['top', 'left'] },
};

/// The drawing's size in its own units and where a square's point lies in it, for a layout.
function geometry(compact = false) {
  const g = compact ? LAYOUTS.compact : LAYOUTS.wide;
  const span = (SIZE - 1) * CELL;
  return {
    ...g,
    cell: CELL,
    width: g.left + span + g.right,
    height: g.top + span + g.bottom,
    point: ({ x, y }) => ({ x: g.left + x * CELL, y: g.top + y * CELL }),
  };
}

/// Text made safe inside SVG markup and its attributes.
export function escapeText(text) {
  return String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
}

function grid(g) {
  const ax = (i) => g.left + i * CELL;
  const ay = (i) => g.top + i * CELL;
  const last = SIZE - 1;
  const parts = [`<rect class="board-wood" x="0" y="0" width="${g.width}" height="${g.height}" rx="10"/>`];
  const lines = [];
  for (let i = 0; i < SIZE; ++i) lines.push(`M${ax(i)} ${ay(0)}V${ay(last)}`, `M${ax(0)} ${ay(i)}H${ax(last)}`);
  parts.push(`<path class="board-lines" d="${lines.join('')}"/>`);
  for (const x of STAR_POINTS) {
    for (const y of STAR_POINTS) parts.push(`<circle class="board-star" cx="${ax(x)}" cy="${ay(y)}" r="3.5"/>`);
  }
  const style = `font-size:${g.font}px`;
  for (let i = 0; i < SIZE; ++i) {
    const column = String.fromCharCode(97 + i);
    const row = SIZE - i;
    const at = {
      top: [ax(i), g.label, column],
      bottom: [ax(i), g.height - g.label, column],
      left: [g.label, ay(i), row],
      right: [g.width - g.label, ay(i), row],
    };
    for (const side of g.sides) {
      const [x, y, text] = at[side];
      parts.push(`<text class="board-label" style="${style}" x="${x}" y="${y}">${text}</text>`);
    }
  }
  return parts.join('');
}

// Drawn once per layout: the empty board does not depend on the state.
const GRIDS = { wide: grid(geometry(false)), compact: grid(geometry(true)) };

function heatLayer(heat, g) {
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
    const p = g.point(h);
    parts.push(
      `<rect class="${cls}" x="${p.x - CELL / 2 + 1}" y="${p.y - CELL / 2 + 1}" width="${CELL - 2}" height="${CELL - 2}" rx="5" style="fill:hsl(${hue} 85% 55% / 0.55)"/>`,
    );
  }
  parts.push('</g>');
  return parts.join('');
}

// The scores on the free squares; the square then played is marked among them.
function heatLabels(heat, occupied, chosen, g) {
  if (heat.length === 0) return '';
  const parts = ['<g class="heat-labels">'];
  for (const h of heat) {
    if (occupied.has(h.x * SIZE + h.y)) continue;
    const p = g.point(h);
    const cls = chosen && h.x === chosen.x && h.y === chosen.y ? 'heat-score heat-played' : 'heat-score';
    parts.push(`<text class="${cls}" x="${p.x}" y="${p.y}">${escapeText(h.label ?? scoreText(h))}</text>`);
  }
  parts.push('</g>');
  return parts.join('');
}

// A line's moves to come: a faint stone of the side's colour a move, numbered in their order. A square
// taken already, or twice in the line, is where the line stops making sense: it is not drawn from there.
function lineLayer(line, occupied, g) {
  if (line.length === 0) return '';
  const parts = ['<g class="line">'];
  const seen = new Set(occupied);
  for (const [i, s] of line.entries()) {
    const key = s.x * SIZE + s.y;
    if (seen.has(key)) break;
    seen.add(key);
    const p = g.point(s);
    parts.push(
      `<g class="line-move line-${s.colour}" data-square="${squareName(s)}" data-step="${i + 1}">` +
        `<circle class="line-stone" cx="${p.x}" cy="${p.y}" r="${CELL * 0.42}"/>` +
        `<text class="line-number" x="${p.x}" y="${p.y}">${i + 1}</text></g>`,
    );
  }
  parts.push('</g>');
  return parts.join('');
}

/// The SVG text of the board for a state:
///   stones: [{x, y, colour: 'black'|'white'}] in the order played (numbered from 1),
///   last: the square of the last move or null, five: the squares of a winning line,
///   numbers: whether to write the move numbers, heat: [{x, y, score, exact, best}] the engine's candidates
///   in this position, chosen: the square it then played (marked among them) or null,
///   cursor: the keyboard cursor's square or null, ghost: {x, y, colour} a tapped square waiting for
///   a second tap, or null, threats: [{x, y, colour, kind: 'five'|'open-four'}] squares where a side
///   completes five or makes an open four, hint: {x, y, colour, title} the engine's choice, not played,
///   or null, line: [{x, y, colour}] the moves a line expects from here, drawn as numbered stones-to-be,
///   compact: the small-screen layout, label: the board's accessible name, heatNumbers: whether the heat
///   map writes its scores (without, only the played square is marked among them).
export function renderBoard({
  stones = [],
  last = null,
  five = [],
  numbers = false,
  heat = [],
  chosen = null,
  cursor = null,
  ghost = null,
  threats = [],
  hint = null,
  line = [],
  compact = false,
  label = 'Board',
  heatNumbers = true,
}) {
  const g = geometry(compact);
  const occupied = new Set(stones.map((s) => s.x * SIZE + s.y));
  const parts = [
    `<svg xmlns="http://www.w3.org/2000/svg" class="board-svg" viewBox="0 0 ${g.width} ${g.height}" data-left="${g.left}" data-top="${g.top}" data-cell="${CELL}" role="img" aria-label="${escapeText(label)}">`,
    GRIDS[compact ? 'compact' : 'wide'],
    heatLayer(heat, g),
  ];
  // Under the stones, so that it shows between them.
  if (five.length > 0) {
    const ends = [...five].sort((a, b) => a.x - b.x || a.y - b.y);
    const a = g.point(ends[0]);
    const b = g.point(ends[ends.length - 1]);
    parts.push(`<line class="five-line" x1="${a.x}" y1="${a.y}" x2="${b.x}" y2="${b.y}"/>`);
  }
  const winning = new Set(five.map((s) => s.x * SIZE + s.y));
  stones.forEach((s, i) => {
    const key = s.x * SIZE + s.y;
    const classes = [`stone stone-${s.colour}`];
    if (winning.has(key)) classes.push('stone-five');
    const p = g.point(s);
    parts.push(`<circle class="${classes.join(' ')}" data-square="${squareName(s)}" cx="${p.x}" cy="${p.y}" r="${CELL * 0.46}"/>`);
    if (numbers) parts.push(`<text class="stone-number number-on-${s.colour}" x="${p.x}" y="${p.y}">${i + 1}</text>`);
  });
  if (last) {
    const p = g.point(last);
    if (!numbers) {
      const colour = stones.length > 0 ? stones[stones.length - 1].colour : 'black';
      parts.push(`<circle class="last-mark last-on-${colour}" cx="${p.x}" cy="${p.y}" r="${CELL * 0.14}"/>`);
    } else {
      parts.push(`<circle class="last-ring" cx="${p.x}" cy="${p.y}" r="${CELL * 0.5}"/>`);
    }
  }
  if (ghost && !occupied.has(ghost.x * SIZE + ghost.y)) {
    const p = g.point(ghost);
    parts.push(
      `<circle class="ghost ghost-${ghost.colour}" data-square="${squareName(ghost)}" cx="${p.x}" cy="${p.y}" r="${CELL * 0.46}"/>`,
    );
  }
  // The scores are figures: written only with the numbers, the warmth tells the best without them.
  parts.push(heatLabels(heatNumbers ? heat : heat.filter((h) => chosen && h.x === chosen.x && h.y === chosen.y).map((h) => ({ ...h, label: '' })), occupied, chosen, g));
  for (const t of threats) {
    if (occupied.has(t.x * SIZE + t.y)) continue;
    const p = g.point(t);
    const what = t.kind === 'five' ? 'completes five' : 'makes an open four';
    parts.push(
      `<circle class="threat threat-${t.kind} threat-${t.colour}" data-square="${squareName(t)}" cx="${p.x}" cy="${p.y}" r="${CELL * (t.kind === 'five' ? 0.2 : 0.3)}"><title>${escapeText(`${t.colour === 'black' ? 'Black' : 'White'} ${what} at ${squareName(t)}`)}</title></circle>`,
    );
  }
  if (hint && !occupied.has(hint.x * SIZE + hint.y)) {
    const p = g.point(hint);
    parts.push(
      `<g class="hint-mark" data-square="${squareName(hint)}"><title>${escapeText(hint.title ?? '')}</title>` +
        `<circle class="hint-stone hint-${hint.colour}" cx="${p.x}" cy="${p.y}" r="${CELL * 0.4}"/>` +
        `<rect class="hint-frame" x="${p.x - CELL / 2 + 1}" y="${p.y - CELL / 2 + 1}" width="${CELL - 2}" height="${CELL - 2}" rx="6"/></g>`,
    );
  }
  parts.push(lineLayer(line, occupied, g));
  if (cursor) {
    const p = g.point(cursor);
    // A light band under the dark one: the cursor shows over black and white stones alike.
    const rect = `x="${p.x - CELL / 2}" y="${p.y - CELL / 2}" width="${CELL}" height="${CELL}" rx="6"`;
    parts.push(`<rect class="cursor-halo" ${rect}/>`, `<rect class="cursor" ${rect}/>`);
  }
  parts.push('</svg>');
  return parts.join('');
}

/// The square under a point of the drawing, or null off the board. The point is in screen pixels.
function squareAt(svg, clientX, clientY) {
  const matrix = svg.getScreenCTM();
  if (!matrix) return null;
  const point = new DOMPoint(clientX, clientY).matrixTransform(matrix.inverse());
  const x = Math.round((point.x - Number(svg.dataset.left)) / CELL);
  const y = Math.round((point.y - Number(svg.dataset.top)) / CELL);
  if (x < 0 || y < 0 || x >= SIZE || y >= SIZE) return null;
  return { x, y };
}

/// Calls onSquare({x, y}, {touch}) when a square of the board drawn inside the host is clicked or
/// tapped; touch tells a finger from a mouse or pen.
export function listenForSquares(host, onSquare) {
  let pointerType = 'mouse';
  host.addEventListener('pointerdown', (event) => {
    pointerType = event.pointerType;
  });
  host.addEventListener('click', (event) => {
    const svg = host.querySelector('svg');
    if (!svg) return;
    const square = squareAt(svg, event.clientX, event.clientY);
    const touch = (event.pointerType || pointerType) === 'touch';
    if (square) onSquare(square, { touch });
  });
}

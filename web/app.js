// The controls: they feed the engine protocol lines, keep the game's move list and redraw the page
// from it. Every rule (a legal move, a won game, the record format) is asked of the engine.

import { Engine } from './engine.js';
import { SIZE, listenForSquares, renderBoard, scoreText, squareName } from './board-view.js';
import { BLACK, WHITE, Game, colourOfMove } from './game.js';
import { downloadRecord, listenForRecordFiles, readRecordFile } from './records.js';

const $ = (id) => document.getElementById(id);

const RULE_NAMES = {
  opening: 'Opening move',
  'own-five': 'Its own five',
  'block-four': 'Blocks a four',
  tier: 'A threat rule',
  search: 'Search',
};

const RESULT_TEXT = {
  'black-wins': 'Black wins',
  'white-wins': 'White wins',
  draw: 'Draw: the board is full',
};

const MOVE_REPLY = /^(\d{1,2}),(\d{1,2})$/;

const app = {
  engine: null,
  game: new Game(),
  mode: BLACK, // the human's colour, or 'watch'
  timeMs: 1000,
  // What the engine's own board holds: the first `count` moves of the list, its stones being
  // `colour` (null when it has none of its own yet); count -1 when the page cannot tell.
  known: { count: -1, colour: null },
  started: false,
  thinking: false,
  watching: true,
  epoch: 0, // raised when the game is replaced, so that a late reply is dropped
  cursor: { x: 9, y: 10 },
  boardFocused: false,
  turnStarted: performance.now(),
  message: null,
};

const isHumanTurn = () => app.mode !== 'watch' && app.game.toMove === app.mode;
const positionGoesOn = () => !app.game.over;

function showMessage(text, kind = 'error') {
  app.message = text ? { text, kind } : null;
  render();
}

// ---- engine turns -------------------------------------------------------------------------------

// The lines that bring the engine's board to the moves and ask it for the next one, its stones
// being engineColour (1 in BOARD entries, whichever colour that is on the page).
function turnLines(moves, engineColour) {
  const lines = [`INFO timeout_turn ${app.timeMs}`];
  const { count, colour } = app.known;
  if (moves.length === 0) {
    if (count !== 0) lines.push(app.started ? 'RESTART' : 'START 20');
    lines.push('BEGIN');
  } else if (count === moves.length - 1 && (colour === engineColour || count === 0)) {
    const last = moves[moves.length - 1];
    lines.push(`TURN ${last.x},${last.y}`);
  } else {
    lines.push(app.started ? 'RESTART' : 'START 20', 'BOARD');
    moves.forEach((m, i) => lines.push(`${m.x},${m.y},${colourOfMove(i) === engineColour ? 1 : 2}`));
    lines.push('DONE');
  }
  return lines;
}

// The engine moves at the end of the game; fromShown lets it play on from a stepped-back position.
async function engineTurn({ fromShown = false } = {}) {
  const { game } = app;
  if (app.thinking || !app.engine || !positionGoesOn() || (!game.atEnd && !fromShown)) return;
  game.cutAtShown();
  if (app.known.count > game.moves.length) app.known = { count: -1, colour: null };
  const epoch = app.epoch;
  const moves = game.moves;
  const engineColour = game.toMove;
  const lines = turnLines(moves, engineColour);
  app.thinking = true;
  app.message = null;
  render();
  const started = performance.now();
  let answer;
  try {
    answer = await app.engine.send(lines);
  } catch (error) {
    app.thinking = false;
    app.known = { count: -1, colour: null };
    showMessage(`The engine failed: ${error.message}`);
    return;
  }
  const ms = Math.round(performance.now() - started);
  app.started = true;
  app.known = { count: -1, colour: null };
  // The game was replaced while the engine thought; the page that replaced it resets the engine.
  const replaced = () => {
    app.thinking = false;
    render();
  };
  if (epoch !== app.epoch) return replaced();
  // The move is the last reply; MESSAGE and DEBUG lines may come before it.
  const reply = answer.replies.filter((r) => !/^(MESSAGE|DEBUG)\b/.test(r)).pop() ?? '(nothing)';
  const parsed = MOVE_REPLY.exec(reply);
  if (!parsed) {
    app.thinking = false;
    stopWatching();
    showMessage(`The engine answered "${reply}" instead of a move; the game stops here.`);
    return;
  }
  const move = { x: Number(parsed[1]), y: Number(parsed[2]) };
  const verdict = await app.engine.judge([...game.squares(moves), move]);
  if (epoch !== app.epoch) return replaced();
  app.thinking = false;
  // The user may have stepped through the game meanwhile; the reply belongs at its end.
  const following = game.atEnd;
  const shownBefore = game.shown;
  game.stepTo(moves.length);
  if (!verdict.ok) {
    stopWatching();
    showMessage(`The engine's move ${reply} is not legal (${verdict.error}); the game stops here.`);
    return;
  }
  game.play({ ...move, ms, by: 'engine', view: answer.view, log: answer.log }, verdict);
  if (!following) game.stepTo(shownBefore);
  app.known = { count: game.moves.length, colour: engineColour };
  app.turnStarted = performance.now();
  render();
  if (app.mode === 'watch' && app.watching && positionGoesOn()) setTimeout(engineTurn, 150);
}

function stopWatching() {
  app.watching = false;
}

// ---- the human's moves --------------------------------------------------------------------------

async function humanMove(square) {
  const { game } = app;
  if (app.thinking || !app.engine || !isHumanTurn() || !positionGoesOn()) return;
  const epoch = app.epoch;
  const shown = game.shown;
  const moves = game.withMove(square);
  const verdict = await app.engine.judge(game.squares(moves));
  if (epoch !== app.epoch || app.thinking || game.shown !== shown) return;
  if (!verdict.ok) {
    showMessage(`${squareName(square)} cannot be played: ${verdict.error}`);
    return;
  }
  game.cutAtShown();
  if (app.known.count > game.moves.length) app.known = { count: -1, colour: null };
  game.play({ ...square, ms: Math.round(performance.now() - app.turnStarted), by: 'human', view: null }, verdict);
  app.message = null;
  render();
  if (positionGoesOn()) engineTurn();
}

// ---- whole-game actions -------------------------------------------------------------------------

async function newGame() {
  app.epoch += 1;
  app.game.reset();
  app.watching = true;
  app.message = null;
  app.turnStarted = performance.now();
  render();
  const epoch = app.epoch;
  let replies;
  try {
    ({ replies } = await app.engine.send([app.started ? 'RESTART' : 'START 20']));
  } catch (error) {
    app.known = { count: -1, colour: null };
    showMessage(`The engine failed: ${error.message}`);
    return;
  }
  app.started = true;
  if (epoch !== app.epoch) return;
  app.known = replies[0] === 'OK' ? { count: 0, colour: null } : { count: -1, colour: null };
  if (replies[0] !== 'OK') showMessage(`The engine answered "${replies[0]}" to a new game.`);
  if (!isHumanTurn()) engineTurn();
}

// Takes back the human's last move and the engine's reply (one move when watching).
async function undo() {
  const { game } = app;
  if (app.thinking || !undoable()) return;
  game.stepTo(game.moves.length);
  const lines = [];
  const takeOne = () => {
    const move = game.popMove();
    if (app.known.count === game.moves.length + 1) {
      lines.push(`TAKEBACK ${move.x},${move.y}`);
      app.known = { ...app.known, count: game.moves.length };
    } else if (app.known.count > game.moves.length) {
      app.known = { count: -1, colour: null };
    }
  };
  if (app.mode === 'watch') {
    stopWatching();
    takeOne();
  } else {
    if (colourOfMove(game.moves.length - 1) !== app.mode) takeOne();
    if (game.moves.length > 0 && colourOfMove(game.moves.length - 1) === app.mode) takeOne();
  }
  app.message = null;
  app.turnStarted = performance.now();
  render();
  if (lines.length === 0) return;
  app.thinking = true;
  const epoch = app.epoch;
  let replies = [];
  try {
    ({ replies } = await app.engine.send(lines));
  } catch (error) {
    app.message = { text: `The engine failed: ${error.message}`, kind: 'error' };
  }
  app.thinking = false;
  // An engine that did not take the moves back gets the whole position before its next move.
  if (epoch === app.epoch && !(replies.length === lines.length && replies.every((r) => r === 'OK'))) {
    app.known = { count: -1, colour: null };
  }
  render();
}

function undoable() {
  const { moves } = app.game;
  if (app.mode === 'watch') return moves.length > 0;
  return moves.some((_, i) => colourOfMove(i) === app.mode);
}

// The players' names: a record's own, or who plays each colour here.
function playerName(colour) {
  return app.game.names[colour] || (app.mode === colour ? 'human' : 'Quintet');
}

async function saveRecord() {
  const text = await app.engine.writeRecord({
    moves: app.game.moves.map(({ x, y, ms }) => ({ x, y, ms })),
    black: playerName(BLACK),
    white: playerName(WHITE),
  });
  downloadRecord(text);
}

async function openRecord(file) {
  const read = await readRecordFile(file);
  const refuse = (why) => showMessage(`${file.name} was not opened: ${why}. The game is as it was.`);
  if (!read.ok) return refuse(read.error);
  const record = await app.engine.readRecord(read.text);
  if (!record.ok) return refuse(record.error);
  const verdict = await app.engine.judge(record.moves.map(({ x, y }) => ({ x, y })));
  if (!verdict.ok) return refuse(verdict.error);
  app.epoch += 1;
  stopWatching();
  app.game.load(record.moves, { black: record.black, white: record.white }, verdict);
  app.known = { count: -1, colour: null };
  app.turnStarted = performance.now();
  const result = RESULT_TEXT[verdict.result];
  showMessage(
    `Opened ${file.name}: ${record.moves.length} moves${result ? `, ${result.toLowerCase()}` : ''}.`,
    'info',
  );
}

function changeMode(mode) {
  app.mode = mode;
  app.watching = mode === 'watch';
  app.message = null;
  render();
  if (!isHumanTurn()) engineTurn();
}

function goButton() {
  if (app.mode === 'watch') {
    app.watching = !app.watching;
    render();
    if (app.watching) engineTurn({ fromShown: true });
  } else {
    engineTurn({ fromShown: true });
  }
}

// ---- drawing ------------------------------------------------------------------------------------

// The engine's move whose view the panel shows: the last engine move up to the position shown.
function viewedEngineMove() {
  const moves = app.game.shownMoves();
  for (let i = moves.length - 1; i >= 0; --i) {
    if (moves[i].by === 'engine') return { move: moves[i], index: i };
  }
  return null;
}

function boardState() {
  const { game } = app;
  const shown = game.shownMoves();
  const stones = shown.map((m, i) => ({ x: m.x, y: m.y, colour: colourOfMove(i) }));
  const lastMove = shown[shown.length - 1];
  let heat = [];
  const view = lastMove?.view;
  if ($('show-heat').checked && view && view.rule === 'search') {
    const best = new Set(view.best.map((b) => b.x * SIZE + b.y));
    heat = view.roots.map((r) => ({ ...r, best: best.has(r.x * SIZE + r.y) }));
  }
  return {
    stones,
    last: lastMove ? { x: lastMove.x, y: lastMove.y } : null,
    five: game.over ? game.verdict.five : [],
    numbers: $('show-numbers').checked,
    heat,
    cursor: app.boardFocused ? app.cursor : null,
    label: `Board after ${shown.length} moves${app.boardFocused ? `, cursor at ${squareName(app.cursor)}` : ''}`,
  };
}

function statusText() {
  const { game } = app;
  if (!app.engine) return 'Loading the engine…';
  if (game.over) return `${RESULT_TEXT[game.verdict.result]} after ${game.moves.length} moves.`;
  const side = game.toMove === BLACK ? 'Black' : 'White';
  if (app.thinking) return `${side} to move: the engine is thinking…`;
  if (!game.atEnd) {
    const where = `Move ${game.shown} of ${game.moves.length}, ${side.toLowerCase()} to move.`;
    if (app.mode !== 'watch') return `${where} Play here to go on from this position.`;
    return app.watching ? where : `${where} "Watch on" goes on from here.`;
  }
  if (isHumanTurn()) return `${side} to move: your turn.`;
  if (app.mode === 'watch') return app.watching ? `${side} to move.` : `${side} to move: watching paused.`;
  return `${side} to move: the engine's turn (press "Engine moves").`;
}

function renderEngineView() {
  const found = viewedEngineMove();
  const view = found?.move.view;
  $('view-move').textContent = found ? squareName(found.move) : '';
  $('view-stats').hidden = !view || view.rule !== 'search';
  // A search cut short can log thousands of lines: written again only when the move changes.
  if (renderEngineView.logOf !== found?.move) {
    renderEngineView.logOf = found?.move;
    $('view-log').textContent = found?.move.log?.join('\n') ?? '';
  }
  const list = $('candidates');
  list.replaceChildren();
  if (!found) {
    $('view-rule').textContent = 'The engine has not moved yet.';
    return;
  }
  if (!view) {
    $('view-rule').textContent = 'The engine gave no account of this move.';
    return;
  }
  $('view-rule').textContent = `${RULE_NAMES[view.rule] ?? view.rule}: ${view.ruleText}`;
  $('view-rule').dataset.rule = view.rule;
  if (view.rule !== 'search') return;
  $('view-best').textContent = view.best.map(squareName).join(' ') || '–';
  $('view-depth').textContent = String(view.depth);
  $('view-nodes').textContent = view.nodes.toLocaleString('en');
  $('view-time').textContent = `${view.ms} ms${view.timeUp ? ' (time ran out)' : ''}`;
  const best = new Set(view.best.map((b) => b.x * SIZE + b.y));
  const roots = [...view.roots].sort((a, b) => b.score - a.score || a.x - b.x || a.y - b.y);
  for (const root of roots) {
    const item = document.createElement('li');
    item.dataset.square = squareName(root);
    item.dataset.bound = root.bound;
    if (best.has(root.x * SIZE + root.y)) item.classList.add('best');
    if (root.x === found.move.x && root.y === found.move.y) item.classList.add('played');
    const name = document.createElement('span');
    name.textContent = squareName(root);
    const score = document.createElement('span');
    score.className = 'score';
    score.textContent = scoreText(root);
    item.append(name, score);
    list.append(item);
  }
}

function renderMoveList() {
  const { game } = app;
  const list = $('move-list');
  list.replaceChildren();
  game.moves.forEach((m, i) => {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = `move move-${colourOfMove(i)}`;
    if (i === game.shown - 1) {
      button.classList.add('current');
      button.setAttribute('aria-current', 'step');
    }
    Object.assign(button.dataset, { x: m.x, y: m.y, ms: m.ms, by: m.by, index: i + 1 });
    const seconds = m.by === 'record' && !m.ms ? '' : ` ${(m.ms / 1000).toFixed(m.ms < 1000 ? 2 : 1)}s`;
    button.textContent = `${squareName(m)}${seconds}`;
    button.title = `${i + 1}. ${colourOfMove(i)} ${squareName(m)} (${m.by})`;
    button.addEventListener('click', () => step(i + 1));
    item.append(button);
    list.append(item);
  });
  list.querySelector('.current')?.scrollIntoView({ block: 'nearest' });
}

function render() {
  const { game } = app;
  $('board').innerHTML = renderBoard(boardState());
  $('board').dataset.moves = String(game.shown);
  $('status').textContent = statusText();
  document.body.dataset.state = !app.engine
    ? 'loading'
    : app.thinking
      ? 'thinking'
      : game.over
        ? 'over'
        : 'ready';
  const busy = app.thinking || !app.engine;
  $('undo').disabled = busy || !undoable();
  $('go').disabled =
    !app.engine || !positionGoesOn() || (app.mode !== 'watch' && (busy || isHumanTurn()));
  $('go').textContent =
    app.mode === 'watch' ? (app.watching && positionGoesOn() ? 'Pause' : 'Watch on') : 'Engine moves';
  $('save').disabled = !app.engine;
  $('new-game').disabled = !app.engine;
  $('step-first').disabled = $('step-back').disabled = game.shown === 0;
  $('step-forward').disabled = $('step-last').disabled = game.atEnd;
  $('step-where').textContent = `Move ${game.shown} of ${game.moves.length}`;
  $('players').textContent = `Black: ${playerName(BLACK)} · White: ${playerName(WHITE)}`;
  const message = $('message');
  message.hidden = !app.message;
  message.textContent = app.message?.text ?? '';
  message.dataset.kind = app.message?.kind ?? '';
  renderEngineView();
  renderMoveList();
}

// ---- input --------------------------------------------------------------------------------------

function step(n) {
  app.game.stepTo(n);
  render();
  // Watching goes on once the view is back at the end.
  if (app.mode === 'watch' && app.watching) engineTurn();
}

function boardKey(event) {
  const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  app.boardFocused = true;
  if (event.key in moves) {
    const [dx, dy] = moves[event.key];
    app.cursor = {
      x: Math.max(0, Math.min(SIZE - 1, app.cursor.x + dx)),
      y: Math.max(0, Math.min(SIZE - 1, app.cursor.y + dy)),
    };
  } else if (event.key === 'Enter' || event.key === ' ') {
    humanMove(app.cursor);
  } else {
    return;
  }
  event.preventDefault();
  render();
}

function pageKey(event) {
  const target = event.target;
  if (target.closest('#board') || target.matches('input, select, textarea')) return;
  const { game } = app;
  const keys = {
    ArrowLeft: game.shown - 1,
    ArrowRight: game.shown + 1,
    Home: 0,
    End: game.moves.length,
  };
  if (!(event.key in keys)) return;
  event.preventDefault();
  step(keys[event.key]);
}

function wire() {
  listenForSquares($('board'), (square) => {
    app.cursor = square;
    humanMove(square);
  });
  $('board').addEventListener('keydown', boardKey);
  // A pointer focuses the board too, but the cursor is for the keyboard only.
  let pointerFocus = false;
  $('board').addEventListener('pointerdown', () => {
    pointerFocus = true;
  });
  $('board').addEventListener('focus', () => {
    app.boardFocused = !pointerFocus;
    pointerFocus = false;
    if (app.boardFocused) render();
  });
  $('board').addEventListener('blur', () => {
    app.boardFocused = false;
    render();
  });
  document.addEventListener('keydown', pageKey);
  $('step-first').addEventListener('click', () => step(0));
  $('step-back').addEventListener('click', () => step(app.game.shown - 1));
  $('step-forward').addEventListener('click', () => step(app.game.shown + 1));
  $('step-last').addEventListener('click', () => step(app.game.moves.length));
  $('new-game').addEventListener('click', newGame);
  $('undo').addEventListener('click', undo);
  $('go').addEventListener('click', goButton);
  $('save').addEventListener('click', saveRecord);
  $('mode').addEventListener('change', (event) => changeMode(event.target.value));
  $('time').addEventListener('change', (event) => {
    app.timeMs = Number(event.target.value);
  });
  $('show-numbers').addEventListener('change', render);
  $('show-heat').addEventListener('change', render);
  listenForRecordFiles($('open-file'), $('board'), openRecord);
}

async function main() {
  app.mode = $('mode').value;
  app.timeMs = Number($('time').value);
  wire();
  render();
  try {
    app.engine = await Engine.create();
  } catch (error) {
    showMessage(`The engine could not be started: ${error.message}`);
    return;
  }
  await newGame();
}

main();

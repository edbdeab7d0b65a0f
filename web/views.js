// The page's panels, drawn from the controller's state: board, status, controls, engine view, moves.
// The engine's view is its account of its move. Each view writes its own part of the page and nothing
// else; none of them scrolls the page (the move list scrolls inside its own box) and every box keeps
// its size, so the board never moves when they change.

import { SIZE, renderBoard } from './board-view.js';
import { BLACK, WHITE, colourOfMove } from './game.js';
import { renderReviewGraph } from './review-graph.js';
import { PACES, STRENGTHS, strengthOf } from './settings.js';
import {
  GRAPH_LEGEND,
  SCORE_LEGEND,
  THREAT_LEGEND,
  VERDICTS,
  candidateWords,
  counted,
  decisionText,
  hintText,
  moveText,
  moveTitle,
  moveWords,
  movesFragment,
  offerText,
  playerName,
  resultWords,
  reviewNoteText,
  reviewText,
  scoreText,
  squareName,
  evaluationBand,
  squareOfName,
  standingText,
  statusText,
  strengthText,
  turningReasonWords,
  verdictOf,
} from './words.js';

const $ = (id) => document.getElementById(id);

// On a small screen the board is drawn with its labels on two sides only, and larger.
const smallScreen = globalThis.matchMedia?.('(max-width: 40rem)');

/// Redraws the board when the screen crosses the small-screen width.
export function onLayoutChange(redraw) {
  smallScreen?.addEventListener('change', redraw);
}

// The engine's move whose account the panel shows: the last engine move up to the position shown.
function viewedEngineMove(game) {
  const moves = game.shownMoves();
  for (let i = moves.length - 1; i >= 0; --i) {
    if (moves[i].by === 'engine') return { move: moves[i], index: i };
  }
  return null;
}

function renderBoardView(state, controller) {
  const { game } = state;
  const shown = game.shownMoves();
  const lastMove = shown[shown.length - 1];
  const compact = Boolean(smallScreen?.matches);
  // One thing at a time over the stones: the engine's line, the hint, the threats or the heat map.
  const { overlay } = state;
  // The heat map scores the position the engine searched: it is drawn there only, before its move, never
  // after it. On a small screen its numbers would be too small to read: the panel's list has them.
  let heat = [];
  let chosen = null;
  const next = game.moves[game.shown];
  const decision = next?.by === 'engine' ? next.decision : null;
  const heatShown = overlay === 'heat' && !compact && Boolean(decision?.searched);
  if (heatShown) {
    const best = new Set(decision.best.map((b) => b.x * SIZE + b.y));
    heat = decision.candidates.filter((c) => c.score !== null).map((c) => ({ ...c, best: best.has(c.x * SIZE + c.y) }));
    chosen = { x: next.x, y: next.y };
  }
  const hint = overlay === 'hint' ? controller.advice.shownHint() : null;
  const line = overlay === 'line' ? shownLine(game, controller.advice.shownReview()) : overlay === 'hint' ? hintLine(game, hint) : null;
  const caption = overlayCaption({ overlay, heatShown, compact, game, line, hint, numbers: state.scoreNumbers });
  $('heat-caption').hidden = caption === '';
  $('heat-caption').textContent = caption;
  const cursor = state.keyboardOnBoard ? state.cursor : null;
  const drawing = renderBoard({
    stones: shown.map((m, i) => ({ x: m.x, y: m.y, colour: colourOfMove(i) })),
    last: lastMove ? { x: lastMove.x, y: lastMove.y } : null,
    five: game.over ? game.verdict.five : [],
    numbers: state.numbers,
    heat,
    chosen,
    cursor,
    ghost: state.ghost,
    threats: controller.advice.threatMarks().map((m) => ({ ...squareOfName(m.square), colour: m.colour.toLowerCase(), kind: m.kind })),
    hint: hintMark(hint, state),
    line: line?.moves ?? [],
    compact,
    heatNumbers: state.scoreNumbers,
    label: `Board after ${shown.length} moves${cursor ? `, cursor at ${squareName(cursor)}` : ''}${state.ghost ? `, ${squareName(state.ghost)} chosen: tap it again to play` : ''}`,
  });
  // Drawn again only when it changed: a redraw for something else (the engine starting, the words
  // coming) between a press and its release would otherwise take the click away with the old drawing.
  if (drawing !== renderBoardView.drawing) {
    renderBoardView.drawing = drawing;
    $('board').innerHTML = drawing;
  }
  $('board').dataset.moves = String(game.shown);
  $('board').dataset.overlay = overlay;
}

// Board names as the moves of a line from the position after `start` moves, each in the colour of its turn.
function lineMoves(names, start) {
  return names.map((name, i) => ({ ...squareOfName(name), colour: colourOfMove(start + i) }));
}

const sameSquare = (a, b) => a.x === b.x && a.y === b.y;

/// The line to draw on the position shown: { moves, from, source } or null. The review's line of the move
/// judged here comes first (a win missed is drawn from the position the move was played in, a loss allowed
/// from the one after it, or after the block of the move's four); else the line of the last engine decision
/// the game has followed so far, its moves already played left out.
export function shownLine(game, review) {
  const at = game.shown;
  for (const [n, start] of [
    [at + 1, at],
    [at, at],
    [at - 1, at],
  ]) {
    const judged = review?.result?.moves?.[n - 1];
    if (!judged?.line?.length || n < 1) continue;
    const played = judged.square;
    // After a four the line starts once its block is played.
    const from = judged.line[0] === played || judged.verdict === 'win-missed' ? n - 1 : judged.forced_block ? n + 1 : n;
    if (from === start) return { moves: lineMoves(judged.line, start), from: start, source: judged.verdict, number: n };
  }
  for (let i = Math.min(at, game.moves.length - 1); i >= 0; --i) {
    const move = game.moves[i];
    const names = move.by === 'engine' ? move.decision?.line : null;
    if (!names?.length) continue;
    const followed = game.moves.slice(i, at).every((m, k) => k < names.length && sameSquare(m, squareOfName(names[k])));
    if (!followed) return null;
    const rest = names.slice(at - i);
    return rest.length > 0 ? { moves: lineMoves(rest, at), from: at, source: 'engine', number: i + 1 } : null;
  }
  return null;
}

// The hint's own line, when it came from a proof: the hint's square first.
function hintLine(game, hint) {
  const names = hint?.hint?.line;
  return names?.length ? { moves: lineMoves(names, game.shown), from: game.shown, source: 'hint' } : null;
}

// What the board shows over its stones, in a line under it; '' when nothing is on.
function overlayCaption({ overlay, heatShown, compact, game, line, hint, numbers }) {
  if (overlay === 'heat') return compact ? '' : heatCaption(heatShown, game, numbers);
  if (overlay === 'line') {
    if (!line) return 'No engine line that the game follows from here.';
    const count = counted(line.moves.length, 'move');
    if (line.source === 'engine') return `The engine's line from its move ${line.number}: ${count}, numbered.`;
    const verdict = verdictOf(line.source)?.label ?? 'The review';
    return `${verdict} at move ${line.number}: the review's line, ${count}.`;
  }
  if (overlay === 'hint') return hint?.hint || hint?.pending ? '' : 'No hint here: press "Hint" to ask for one.';
  return '';
}

// The move shown and what it did, for the line under the board on a phone; in a review, its verdict too.
function moveLine(game, controller, { numbers = false } = {}) {
  if (game.shown === 0) return game.moves.length > 0 ? 'The empty board, before the first move.' : '';
  const move = game.moves[game.shown - 1];
  const words = controller.advice.wordsOf(game.shown - 1);
  const said = words ? `: ${moveWords(words)}` : '';
  const review = controller.advice.shownReview();
  const judgement = review?.result?.moves?.[game.shown - 1];
  const verdict = judgement ? ` ${reviewNoteText(judgement, { numbers, turning: turningPoints(review).includes(game.shown) })}` : '';
  return `${game.shown}. ${capitalColour(colourOfMove(game.shown - 1))} ${squareName(move)}${said}.${verdict}`;
}

// What the heat map shows, or where to find it.
function heatCaption(shown, game, numbers) {
  if (!shown) return 'Heat map: step back to the position before an engine move to see the squares it weighed.';
  const scores = numbers ? ', with their scores' : '; "Show the numbers" writes their scores';
  return `Heat map: ${capitalColour(colourOfMove(game.shown))}'s choices before move ${game.shown + 1}, warm for the best${scores}.`;
}

const capitalColour = (colour) => (colour === BLACK ? 'Black' : 'White');

// The hint's square on the board, once it has come.
function hintMark(shown, state) {
  if (!shown?.hint) return null;
  return { ...squareOfName(shown.hint.square), colour: shown.hint.colour.toLowerCase(), title: hintText(shown, { numbers: state.scoreNumbers }) };
}

function renderControls(state, controller) {
  const { game, mode } = state;
  const watching = mode === 'watch' && state.watching;
  $('mode').value = mode;
  $('strength').value = state.strength;
  $('pace').value = String(state.pace);
  $('pace-row').hidden = mode !== 'watch';
  $('show-numbers').checked = state.numbers;
  for (const overlay of ['none', 'line', 'hint', 'threats', 'heat']) $(`show-${overlay}`).checked = state.overlay === overlay;
  $('show-score-numbers').checked = state.scoreNumbers;
  $('show-score-bar').checked = state.scoreBar;
  $('threat-legend').hidden = state.overlay !== 'threats';
  const hint = controller.advice.shownHint();
  $('hint').disabled = !controller.advice.hintable();
  $('hint').textContent = hint?.pending ? 'Hint…' : 'Hint';
  $('review').disabled = !controller.advice.reviewable();
  $('undo').disabled = !controller.undoable();
  $('go').disabled = !controller.goable();
  $('go').textContent = mode === 'watch' ? (watching ? 'Pause' : 'Watch on') : 'Engine moves';
  $('step-first').disabled = $('step-back').disabled = game.shown === 0;
  $('step-forward').disabled = $('step-last').disabled = game.atEnd;
  $('step-where').textContent = `Move ${game.shown} of ${game.moves.length}`;
  $('move-line').textContent = moveLine(game, controller, { numbers: state.scoreNumbers });
  $('game-link').href = new URL(movesFragment(game.moves), location.href).href;
  $('link-confirm').hidden = !state.pendingLink;
  $('offer').hidden = !state.offer;
  $('new-version').hidden = !state.newVersion;
  if (state.offer) $('offer-question').textContent = offerText(state.offer);
  // A message comes first; else the hint's words, for as long as its square is marked.
  const hintShown = hint?.hint && state.overlay === 'hint';
  const shown = state.message ?? (hintShown ? { text: hintText(hint, { numbers: state.scoreNumbers }), kind: 'hint' } : null);
  const message = $('message');
  message.hidden = !shown;
  message.textContent = shown?.text ?? '';
  message.dataset.kind = shown?.kind ?? '';
}

function renderEngineView(state, controller) {
  const { game } = state;
  const strength = strengthOf(state.strength);
  $('engine-level').textContent = strengthText(strength);
  const found = viewedEngineMove(game);
  const decision = found?.move.decision;
  const searched = Boolean(decision?.searched);
  $('view-move').textContent = found ? squareName(found.move) : '';
  // What the move did comes first, in a player's words; how the engine chose it follows.
  const words = found ? controller.advice.wordsOf(found.index) : null;
  $('view-words').textContent = words ? `${words.colour} ${words.square}: ${moveWords(words)}.` : '';
  $('view-stats').hidden = !searched;
  $('score-legend').hidden = !searched;
  // A search cut short can log thousands of lines: written only while the log is open (its first opening
  // draws the page again), and again only when the move changes.
  const logOpen = $('view-log').closest('details').open;
  if (logOpen && renderEngineView.logOf !== found?.move) {
    renderEngineView.logOf = found?.move;
    $('view-log').textContent = found?.move.log?.join('\n') ?? '';
  }
  const list = $('candidates');
  list.replaceChildren();
  const rule = $('view-rule');
  delete rule.dataset.rule;
  rule.dataset.searched = String(searched);
  if (!found) {
    const fromRecord = game.shownMoves().some((m) => m.by === 'record');
    rule.textContent = fromRecord
      ? 'The moves so far come from the record; the engine has not played in this game yet.'
      : 'The engine has not moved yet.';
    return;
  }
  const level = found.move.level ? ` (at ${strengthOf(found.move.level).name})` : '';
  if (!decision) {
    rule.textContent = `The engine gave no account of this move${level}.`;
    return;
  }
  rule.textContent = `${decisionText(decision, { mode: state.mode, numbers: state.scoreNumbers })}${found.move.level ? ` Played at ${strengthOf(found.move.level).name}.` : ''}`;
  rule.dataset.rule = decision.rule;
  if (!searched) return;
  $('view-best').textContent = decision.best.map(squareName).join(' ') || '–';
  $('view-depth').textContent = counted(decision.depth, 'move');
  $('view-nodes').textContent = decision.nodes.toLocaleString('en');
  $('view-time').textContent = `${decision.milliseconds} ms${decision.timeRanOut ? ' (time ran out)' : ''}`;
  const best = new Set(decision.best.map((b) => b.x * SIZE + b.y));
  const roots = [...decision.candidates].sort((a, b) => rank(b) - rank(a) || a.x - b.x || a.y - b.y);
  for (const root of roots) {
    const item = document.createElement('li');
    item.dataset.square = squareName(root);
    item.dataset.exact = String(root.exact);
    if (best.has(root.x * SIZE + root.y)) item.classList.add('best');
    if (root.x === found.move.x && root.y === found.move.y) item.classList.add('played');
    const name = document.createElement('span');
    name.textContent = squareName(root);
    // In words from the engine's side; the number only for those who asked for numbers.
    const words = document.createElement('span');
    words.className = 'standing';
    words.textContent = candidateWords(root);
    if (root.outcome) item.dataset.outcome = root.outcome.winner;
    const score = document.createElement('span');
    score.className = 'score';
    score.textContent = scoreText(root);
    item.append(name, words, score);
    list.append(item);
  }
}

// A candidate's place in the list: its own wins first, the sooner the higher; then the evaluations; then
// its losses, the later the higher; a root with neither last.
function rank({ outcome, score }) {
  if (outcome) return outcome.winner === 'own' ? 1000 - outcome.moves : -1000 + outcome.moves;
  return score ?? -2000;
}

// Scrolls a box (never the page) so that one of its items shows.
function showInBox(box, item) {
  if (!item) return;
  const top = item.offsetTop;
  const bottom = top + item.offsetHeight;
  if (top < box.scrollTop) box.scrollTop = top;
  else if (bottom > box.scrollTop + box.clientHeight) box.scrollTop = bottom - box.clientHeight;
}

function renderMoveList(state, controller, { onStep }) {
  const { game } = state;
  const review = controller.advice.shownReview();
  const judged = review?.result?.moves ?? [];
  const turning = new Set(turningPoints(review));
  const list = $('move-list');
  const kept = list.scrollTop;
  const hadFocus = list.contains(document.activeElement);
  const strengthName = (m) => (m.level ? strengthOf(m.level).name : '');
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
    button.textContent = moveText(m);
    button.title = moveTitle(m, i, { mode: state.mode, strengthName: strengthName(m) });
    button.addEventListener('click', () => onStep(i + 1));
    const words = document.createElement('span');
    words.className = 'move-words';
    words.textContent = moveWords(controller.advice.wordsOf(i));
    words.title = words.textContent;
    item.append(button, words);
    const judgement = judged[i];
    if (judgement) {
      const verdict = verdictOf(judgement.verdict);
      item.dataset.verdict = judgement.verdict;
      // A move that lost the game or let a win go stands out: its own colour and a mark on its square.
      if (verdict?.decisive) item.dataset.decisive = ['five-missed', 'win-missed'].includes(verdict.key) ? 'win-missed' : 'lost';
      const note = document.createElement('span');
      note.className = 'move-verdict';
      note.textContent = reviewNoteText(judgement, { numbers: state.scoreNumbers, turning: turning.has(i + 1) });
      item.append(note);
      if (turning.has(i + 1)) item.classList.add('turning');
    }
    list.append(item);
  });
  list.scrollTop = kept;
  const current = list.querySelector('.current');
  showInBox(list, current);
  if (hadFocus && current) current.focus({ preventScroll: true });
  // A name can come from a record: each is laid out in its own direction, apart from the words around it.
  const black = playerName(state, BLACK);
  const white = playerName(state, WHITE);
  if (!black && !white) $('players').replaceChildren('Black · White');
  else $('players').replaceChildren('Black: ', isolated(black), ' · White: ', isolated(white));
}

// Text from outside the page, in an element of its own whose direction is its own (<bdi>).
function isolated(text) {
  const element = document.createElement('bdi');
  element.textContent = text;
  return element;
}

// The turning points of a review, as move numbers.
function turningPoints(review) {
  const summary = review?.result?.summary;
  if (!summary) return [];
  return [summary.black.turning_point, summary.white.turning_point].filter((n) => n !== null);
}

function renderReview(state, controller, { onStep }) {
  const review = controller.advice.shownReview();
  const view = $('review-view');
  view.hidden = !review;
  if (!review) return;
  $('review-progress').max = Math.max(1, review.steps);
  $('review-progress').value = review.done;
  $('review-progress').hidden = !review.running;
  $('review-cancel').hidden = !review.running;
  $('review-text').textContent = reviewText(review);
  // Each side's turning point, one tap away.
  const summary = review.running ? null : review.result?.summary;
  $('review-turning').replaceChildren(
    ...[BLACK, WHITE].flatMap((colour) => {
      const point = summary?.[colour];
      if (!point || point.turning_point === null) return [];
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'turning-go';
      button.dataset.move = String(point.turning_point);
      button.textContent = `◆ ${capitalColour(colour)}'s turning point: move ${point.turning_point}`;
      button.title = `Go to move ${point.turning_point}: ${turningReasonWords(point.reason)}`;
      button.addEventListener('click', () => onStep(point.turning_point));
      return [button];
    }),
  );
  const moves = (review.result?.moves ?? []).map(({ number, square, score, outcome, verdict }) => ({
    number,
    square,
    score,
    outcome,
    verdict,
  }));
  const graph = $('review-graph');
  graph.innerHTML = renderReviewGraph({
    moves,
    shown: state.game.shown,
    turning: review.running ? [] : turningPoints(review),
    total: review.moves.length,
    numbers: state.scoreNumbers,
  });
  graph.onclick = (event) => {
    const column = event.target.closest?.('[data-number]');
    if (column) onStep(Number(column.dataset.number));
  };
}

/// Fills the strength and pace choices from the settings' tables, and the legends.
export function fillChoices() {
  $('score-legend').textContent = SCORE_LEGEND;
  $('graph-legend').textContent = GRAPH_LEGEND;
  $('threat-legend').textContent = THREAT_LEGEND;
  $('verdict-legend').replaceChildren(
    ...VERDICTS.map((v) => {
      const item = document.createElement('li');
      item.dataset.verdict = v.key;
      if (v.decisive) item.dataset.decisive = ['five-missed', 'win-missed'].includes(v.key) ? 'win-missed' : 'lost';
      const name = document.createElement('strong');
      name.textContent = v.label;
      item.append(name, `: ${v.words}`);
      return item;
    }),
  );
  $('strength').replaceChildren(
    ...STRENGTHS.map((s) => {
      const option = new Option(s.name + (s.key === 'full' ? " (the engine's own)" : ''), s.key);
      option.dataset.depth = String(s.depth);
      option.dataset.turnMs = String(s.turnMs);
      return option;
    }),
  );
  $('pace').replaceChildren(...PACES.map((ms) => new Option(ms === 0 ? 'none' : `${ms / 1000} s`, String(ms))));
}

// The end of a game: who won and how, and the way to its review.
function renderResult(state, controller) {
  const { game } = state;
  // At the game's end; stepping back through it, the status says the position shown.
  $('result-view').hidden = !game.over;
  if (!game.over) return;
  const { title, how } = resultWords(state);
  $('result-title').textContent = title;
  $('result-how').textContent = how;
  $('result-view').dataset.result = game.verdict.result;
  const review = controller.advice.shownReview();
  $('review-game').hidden = Boolean(review);
  $('review-game').disabled = !controller.advice.reviewable();
}

/// Where the game stands by the engine's last judgement up to the position shown, for the score bar:
/// { black: Black's share of the bar from 0 to 1, text, decided }. A five on the board decides it; else the
/// engine's last decision, its outcome first, else its evaluation's band, seen from the engine's side.
export function barStanding(game, { numbers = false } = {}) {
  if (game.over && game.verdict.result !== 'draw') {
    const winner = game.verdict.result === 'black-wins' ? 'Black' : 'White';
    return { black: winner === 'Black' ? 1 : 0, text: `${winner} has won`, decided: true };
  }
  const moves = game.shownMoves();
  for (let i = moves.length - 1; i >= 0; --i) {
    const decision = moves[i].by === 'engine' ? moves[i].decision : null;
    if (!decision) continue;
    const own = capitalColour(colourOfMove(i));
    const other = own === 'Black' ? 'White' : 'Black';
    const played = decision.candidates.find((c) => sameSquare(c, moves[i]));
    const judged = { outcome: decision.outcome ?? played?.outcome ?? null, score: played?.score ?? null, exact: played?.exact ?? true };
    const text = standingText(judged, { side: own, other, numbers });
    if (!text) continue;
    if (judged.outcome) {
      const blackWins = (judged.outcome.winner === 'own') === (own === 'Black');
      return { black: blackWins ? 1 : 0, text, decided: true };
    }
    const band = evaluationBand(judged.score);
    const lead = { even: 0, better: 0.2, 'much-better': 0.36 }[band.key] * band.sign * (own === 'Black' ? 1 : -1);
    return { black: 0.5 + lead, text, decided: false };
  }
  return { black: 0.5, text: 'No judgement yet', decided: false };
}

function renderScoreBar(state) {
  $('score-bar').hidden = !state.scoreBar;
  document.querySelector('.board-area').classList.toggle('with-bar', state.scoreBar);
  if (!state.scoreBar) return;
  const { black, text, decided } = barStanding(state.game, { numbers: state.scoreNumbers });
  $('score-bar-black').style.width = `${(black * 100).toFixed(1)}%`;
  $('score-bar-text').textContent = text;
  $('score-bar').dataset.decided = String(decided);
  $('score-bar').title = `Where the game stands by the engine's last judgement: ${text}`;
}

/// Redraws every part of the page from the controller's state.
export function renderPage(controller, handlers) {
  const { state } = controller;
  document.body.dataset.scoreNumbers = String(state.scoreNumbers);
  // On a phone a review pins the board at the top, the review scrolling under it (style.css).
  document.body.dataset.review = controller.advice.shownReview() ? 'shown' : 'none';
  renderBoardView(state, controller);
  renderScoreBar(state);
  renderResult(state, controller);
  $('status').textContent = statusText({ ...state, engine: controller.engine });
  document.body.dataset.state = state.thinking
    ? 'thinking'
    : state.game.over
      ? 'over'
      : controller.engine === 'starting'
        ? 'loading'
        : 'ready';
  document.body.dataset.engine = controller.engine;
  renderControls(state, controller);
  renderEngineView(state, controller);
  renderMoveList(state, controller, handlers);
  renderReview(state, controller, handlers);
}

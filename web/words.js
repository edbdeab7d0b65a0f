// Everything the page says to the player, in words, from its state.
// The status line, the players' names, the account of an engine move and the refusals. Squares are
// named as the board labels them (j11): the engine's own names, which the page needs before the module
// has loaded (a test holds all 400 to the engine's constants). The engine's internal names stay in its
// raw log.

import { BLACK, WHITE, colourOfMove } from './game.js';
import { strengthOf } from './settings.js';

const SIZE = 20;

/// The name of a protocol square as the board labels it: column a..t from the left, row 1..20 from the bottom.
export function squareName({ x, y }) {
  return `${String.fromCharCode(97 + x)}${SIZE - y}`;
}

/// The game's moves as text in board names, "k10 l11 j9", and as a link's fragment, "#moves=k10,l11,j9".
export const movesText = (moves) => moves.map(squareName).join(' ');
export const movesFragment = (moves) => `#moves=${moves.map(squareName).join(',')}`;

/// The moves of a link's fragment ("#moves=k10,l11,j9"): { ok, moves } or { ok: false, error }; null when
/// the fragment holds no game. The squares must be board names; whether they make a legal game is the
/// referee's to say.
export function movesOfFragment(fragment) {
  const found = /^#?moves=(.*)$/.exec(fragment ?? '');
  if (!found) return null;
  const text = decodeURIComponent(found[1]).trim();
  const names = text === '' ? [] : text.split(/[\s,]+/);
  if (names.length > SIZE * SIZE) return { ok: false, error: `it holds ${names.length} moves, more than the board has points` };
  const wrong = names.find((name) => !/^[a-t]([1-9]|1[0-9]|20)$/.test(name));
  if (wrong !== undefined) return { ok: false, error: `"${shownName(wrong.slice(0, 20))}" is not a point of the board (a1 to t20)` };
  return { ok: true, moves: names.map(squareOfName) };
}

/// The protocol square of a board name ("j11"), as the advice names its squares.
export function squareOfName(name) {
  return { x: name.charCodeAt(0) - 97, y: SIZE - Number(name.slice(1)) };
}

/// An evaluation as the engine proved it: "≤3" when the search only showed it is at most 3; "?" where the
/// search gave no evaluation.
export function scoreText({ score, exact = true }) {
  if (score === null || score === undefined) return '?';
  return exact ? String(score) : `≤${score}`;
}

/// An outcome in words, its winner named: "Black has won" (a five stands), "Black wins in 1" (its next
/// stone makes five), "Black wins by force in 7" (a proven line). Only an outcome ever says "wins".
export function outcomeWords({ moves, by }, winner) {
  if (moves === 0) return `${winner} has won`;
  return by === 'proof' ? `${winner} wins by force in ${moves}` : `${winner} wins in ${moves}`;
}

/// A candidate's or a decision's outcome from the engine's side ("own" or "opponent"), or ''.
export function outcomeText(outcome) {
  if (!outcome) return '';
  const who = outcome.winner === 'own' ? 'wins' : 'loses';
  if (outcome.moves === 0) return outcome.winner === 'own' ? 'has won' : 'has lost';
  return `${who}${outcome.by === 'proof' ? ' by force' : ''} in ${outcome.moves}`;
}

/// The bands an evaluation is read in: up to 1 either way the game is even, 2 to 4 a side is better, 5 or
/// more it is much better. An evaluation never wins: only an outcome does.
export const EVALUATION_BANDS = [
  { most: 1, key: 'even' },
  { most: 4, key: 'better' },
  { most: Infinity, key: 'much-better' },
];

/// The band of an evaluation: { key, sign } (sign 1 for the side it is seen from, -1 for its
/// opponent, 0 when even), or null for none.
export function evaluationBand(score) {
  if (score === null || score === undefined) return null;
  const { key } = EVALUATION_BANDS.find((band) => Math.abs(score) <= band.most);
  return { key, sign: key === 'even' ? 0 : Math.sign(score) };
}

/// An evaluation in words, seen from `side` ("Black is better", "White is much better", "even"); '' for none.
export function evaluationWords(score, side, other) {
  const band = evaluationBand(score);
  if (!band) return '';
  if (band.sign === 0) return 'even';
  return `${band.sign > 0 ? side : other} is ${band.key === 'better' ? 'better' : 'much better'}`;
}

const signedNumber = (score) => (score > 0 ? `+${score}` : String(score).replace('-', '−'));

/// Where a game stands, in words: its outcome first ("Black wins by force in 7"), else its evaluation's
/// band ("White is better", "Even"); '' when neither is known. `outcome.winner` is "Black"/"White", or
/// "own"/"opponent" with `side` and `other` the names of the two. The evaluation is seen from `side`,
/// and with `numbers` it follows in brackets.
export function standingText({ outcome = null, score = null, exact = true }, { side = 'Black', other = 'White', numbers = false } = {}) {
  if (outcome) {
    const winner = outcome.winner === 'own' ? side : outcome.winner === 'opponent' ? other : outcome.winner;
    return outcomeWords(outcome, winner);
  }
  const words = evaluationWords(score, side, other);
  if (!words) return '';
  const number = numbers ? ` (${exact ? '' : '≤'}${signedNumber(score)})` : '';
  return `${capital(words)}${number}`;
}

/// A candidate of the engine's, in a few words from its side: "wins by force in 3", "much worse", "even".
export function candidateWords(candidate) {
  if (candidate.outcome) return outcomeText(candidate.outcome);
  const band = evaluationBand(candidate.score);
  if (!band) return '';
  const words = band.sign === 0 ? 'even' : `${band.key === 'better' ? '' : 'much '}${band.sign > 0 ? 'better' : 'worse'}`;
  return candidate.exact === false ? `at best ${words}` : words;
}

export const SCORE_LEGEND =
  "The engine's judgement of each move, from its side. It says \"wins\" only when the win is certain: a five, " +
  'or a line of fours and threats that nothing stops ("wins by force in 3"). Anything else is one of its ' +
  "evaluations, its threats against its opponent's, read as \"even\" (within 1), \"better\" (2 to 4) or \"much " +
  'better" (5 or more), never a promise of a win; "at best" where the search only showed a bound. "Show the ' +
  'numbers" adds the evaluations, −11 to +11 ("≤n": at most n).';

const capital = (text) => text.charAt(0).toUpperCase() + text.slice(1);

/// "1 move", "7 moves": a count with its noun, singular for one.
export const counted = (n, noun) => `${n} ${noun}${n === 1 ? '' : 's'}`;
const colourWord = (colour) => (colour === BLACK ? 'black' : 'white');

/// The engine's name with its strength, as the players line and saved records show it.
function engineName(strengthKey) {
  return `Quintet (${strengthOf(strengthKey).name})`;
}

// The controls that set the direction of the text after them (embeddings, overrides, isolates and their
// ends). In a name from outside they would reorder the page's words around it, and a stray end of an
// isolate would close the one the page puts the name in.
const DIRECTION_CONTROLS = /[\u202A-\u202E\u2066-\u2069]/g;

/// A name from outside the page (a player's, a file's) as the page shows it: without direction controls.
export function shownName(name) {
  return name.replace(DIRECTION_CONTROLS, '');
}

/// Who plays a colour: a record's own name, or "You" and the engine at its strength, in the page and in
/// the records it saves alike; '' for a side of a record that names neither. A record's name is shown
/// without direction controls, and written back as it was read.
export function playerName({ game, mode, strength }, colour, { forRecord = false } = {}) {
  const name = game.names[colour];
  if (name) return forRecord ? name : shownName(name);
  if (game.unnamed) return '';
  if (mode === colour) return 'You';
  return engineName(strength);
}

/// The strength's line: its name, how deep it searches, and for Deep, the clock that stops it.
export function strengthText({ key, name, depth, turnMs, strong = false }) {
  if (strong) return `Strength: ${name} (the engine's own evaluation and search, ${turnMs / 1000} s a move)`;
  const clock = depth > 7 ? ` as far as ${turnMs / 1000} s a move allows` : '';
  return `Strength: ${name} (searches ${counted(depth, 'move')} deep${clock}${key === 'full' ? ", the engine's own" : ''})`;
}

/// The end of a game as the player sees it: "You win", "You lose", or the winner's colour when watching.
function resultText({ game, mode }) {
  const { result } = game.verdict;
  const after = ` after ${game.moves.length} moves.`;
  if (result === 'draw') return `Draw: the board is full${after}`;
  const winner = result === 'black-wins' ? BLACK : WHITE;
  if (mode === 'watch' || game.names[BLACK] || game.names[WHITE]) return `${capital(colourWord(winner))} wins${after}`;
  return mode === winner ? `You win with five in a row${after}` : `You lose: ${capital(colourWord(winner))} has five in a row${after}`;
}

/// The result view's words once a game has ended: { title, how }. "You win", "Black wins", "Draw", and
/// how: the five and the move that made it, or the full board.
export function resultWords({ game, mode }) {
  const { result, five } = game.verdict;
  if (result === 'draw') return { title: 'Draw', how: `The board is full after ${game.moves.length} moves, and no one has five.` };
  const winner = result === 'black-wins' ? BLACK : WHITE;
  const named = mode === 'watch' || game.names[BLACK] || game.names[WHITE];
  const title = named ? `${capital(colourWord(winner))} wins` : mode === winner ? 'You win' : 'You lose';
  const ends = [...five].sort((a, b) => a.x - b.x || a.y - b.y);
  const line = ends.length > 0 ? ` from ${squareName(ends[0])} to ${squareName(ends[ends.length - 1])}` : '';
  return { title, how: `${capital(colourWord(winner))} made five in a row${line} with move ${game.moves.length}.` };
}

/// The status line: the position shown, whose move it is, and what a click on the board does now.
/// `touch` is true while the board is played with a finger, where a first tap only shows the stone.
export function statusText(state) {
  const { game, mode, watching, engine, thinking, touch = false, ghost = null } = state;
  const starting = engine === 'starting' ? ' The engine is starting…' : engine === 'failed' ? ' The engine is not running.' : '';
  if (game.over) return resultText(state);
  const side = colourWord(game.toMove);
  const humanToMove = mode === game.toMove;
  if (thinking) return `${capital(side)} to move: the engine is thinking…`;
  if (!game.atEnd) {
    const where = `Move ${game.shown} of ${game.moves.length}, ${side} to move.`;
    if (mode === 'watch') return `${where} Press "Watch on" to let the engine play on from here.${starting}`;
    const choose = touch ? 'Tap a point twice' : 'Click a point';
    if (humanToMove) return `${where} ${choose} to play on from here; the later moves are dropped.${starting}`;
    return `${where} Press "Engine moves" to let the engine play on from here.${starting}`;
  }
  if (mode === 'watch') {
    return watching
      ? `${capital(side)} to move.${starting}`
      : `${capital(side)} to move: watching is paused. Press "Watch on" to go on.${starting}`;
  }
  if (humanToMove && touch && ghost) {
    return `${capital(side)} to move: tap ${squareName(ghost)} again to play it, or tap another point.${starting}`;
  }
  if (humanToMove && touch) return `${capital(side)} to move: your turn. Tap a point, then tap it again to play.${starting}`;
  if (humanToMove) return `${capital(side)} to move: your turn. Click a point to play.${starting}`;
  return `${capital(side)} to move: the engine's turn. Press "Engine moves".${starting}`;
}

// Why the engine's quick look chose its square, before it searched.
const WHY_FIRST_CHOICE = {
  centre: 'near the centre, with no threats on the board yet',
  own: 'to build on its own threats',
  opponent: (opponent) => `to stop ${opponent} threats`,
};

/// A sentence on why the engine played its move, from its decision (engine.js): the rule or the search.
/// With `numbers` the evaluation's number follows its words.
export function decisionText(decision, { mode, numbers = false } = {}) {
  const at = squareName(decision.move);
  const opponent = mode === 'black' || mode === 'white' ? 'your' : "its opponent's";
  const searched = () => {
    const played = decision.candidates.find((c) => c.x === decision.move.x && c.y === decision.move.y);
    const decided = outcomeText(played?.outcome);
    const judged = played && !decided ? candidateWords(played) : '';
    const number = numbers && judged ? `, evaluation ${scoreText(played)}` : '';
    const score = decided ? ` (it ${decided})` : judged ? ` (it stands ${judged} after it${number})` : '';
    const among = decision.best.length > 1 ? `, one of ${decision.best.length} equally good` : '';
    return `It weighed ${counted(decision.candidates.length, 'move')}, looking ${counted(decision.depth, 'move')} ahead, and chose ${at}${score}${among}.`;
  };
  const time = decision.timeRanOut ? ' The time ran out before the search ended.' : '';
  const why = WHY_FIRST_CHOICE[decision.recommendedFrom];
  const reason = typeof why === 'function' ? why(opponent) : why;
  const rules = decision.recommended
    ? ` Its first choice, at a glance, was ${squareName(decision.recommended)}${reason ? `, ${reason}` : ''}`
    : '';
  switch (decision.rule) {
    case 'opening':
      return `It opens the game at ${at}.`;
    case 'own-five':
      return `It completes its own five at ${at}.`;
    case 'block-four':
      return `It blocks ${opponent} four at ${at}.`;
    case 'threat-square':
      return decision.searched ? `${searched()}${rules}, and the search kept it.${time}` : `${rules.trim()}.${time}`;
    case 'proven-win':
      return `It found a forced win and plays its first move, ${at}: it ${outcomeText(decision.outcome) || 'wins by force'}.`;
    case 'longest-loss':
      return `Every move loses by force; ${at} holds out longest${decision.outcome ? `: it ${outcomeText(decision.outcome)}` : ''}.`;
    default:
      return decision.searched ? `${searched()}${rules}.${time}` : `It played ${at}.`;
  }
}

/// The move list's line for a move: its square and the time taken.
export function moveText(move) {
  const seconds = move.by === 'record' && !move.ms ? '' : ` ${(move.ms / 1000).toFixed(move.ms < 1000 ? 2 : 1)}s`;
  return `${squareName(move)}${seconds}`;
}

/// The move's tooltip: its number, colour, square and who played it.
export function moveTitle(move, index, { mode, strengthName } = {}) {
  const who = move.by === 'record' ? 'from the record' : move.by === 'engine' ? `the engine${strengthName ? `, ${strengthName}` : ''}` : mode === 'watch' ? 'a person' : 'you';
  return `${index + 1}. ${colourWord(colourOfMove(index))} ${squareName(move)} (${who})`;
}

/// The review's verdicts, worst first, as the move list's colours and the legend name and explain them.
export const VERDICTS = [
  { key: 'five-missed', label: 'Missed five', words: 'a five could be completed, and was not', decisive: true },
  { key: 'four-not-blocked', label: 'Four not blocked', words: "the opponent's four was left, to become five", decisive: true },
  { key: 'win-missed', label: 'Win missed', words: 'a win by force was there, and this move let it go', decisive: true },
  {
    key: 'loss-allowed',
    label: 'Loss allowed',
    words: 'after it the opponent wins by force, and the review found another move after which it has no forced win',
    decisive: true,
  },
  {
    key: 'open-three-not-blocked',
    label: 'Open three not blocked',
    words: "the opponent's open three was left, to become an open four that no one can stop",
  },
  {
    key: 'double-threat-allowed',
    label: 'Double threat allowed',
    words: 'the opponent can now make two threats with one stone; another move would have prevented it',
  },
  { key: 'engine-differs', label: 'Engine differs', words: 'the engine would play elsewhere' },
  { key: 'engine-agrees', label: 'Engine agrees', words: "the engine's own move, or one as good" },
];

// Why a side's turning point is where it is, beyond the verdicts.
const TURNING_REASONS = {
  'loss-proven': 'after it the opponent wins by force, and no defence was found at its later turns',
};

/// Why a move is a turning point, in words: its verdict's, or the reason's own.
export function turningReasonWords(reason) {
  return verdictOf(reason)?.words ?? TURNING_REASONS[reason] ?? String(reason ?? '').replaceAll('-', ' ');
}

/// The verdict of a key, or null.
export function verdictOf(key) {
  return VERDICTS.find((v) => v.key === key) ?? null;
}

/// A move's line of words: what it did, as the describer says it ("makes an open three at j10–l10").
export function moveWords(description) {
  return description?.words ?? '';
}

/// Why a hint searched less deep than the strength, when it did.
const CAPPED_DEPTH = 'Deep and Strong search further only against a clock; advice has none, so it searches as deep as Full does.';

/// The hint's line: the square and what it would do, its proof with every move named when it has one, and
/// how deep its search really went (the advisor searches at Full's depth at least, whatever the strength).
/// What the move does can hold brackets of its own, so it follows a dash rather than going in brackets.
export function hintText({ hint, depth, capped }, { numbers = false } = {}) {
  const other = hint.colour === 'Black' ? 'White' : 'Black';
  const standing = standingText(hint, { side: hint.colour, other, numbers });
  // A proof says its win in its own words, each move named; else the standing, when there is one.
  const proof = hint.proof_words ? ` ${hint.proof_words}.` : '';
  const said = proof || (standing && !hint.words.includes(standing) ? ` After it: ${standing}.` : '');
  const searched = hint.depth ?? depth;
  const deep = searched > 0 ? ` Searched ${counted(searched, 'move')} deep.` : '';
  return (
    `Hint for ${hint.colour}: ${hint.square} – ${hint.words}.${said}${deep}` +
    `${capped ? ` ${CAPPED_DEPTH}` : ''} It is marked on the board, not played.`
  );
}

/// A side's turning point in the review's words: "move 13 (why)", or when no move turned a position it held
/// into one lost for good, "no decisive move found" and from when it was lost; '' when it has none.
export function turningPointWords(point) {
  if (point.turning_point !== null) return `move ${point.turning_point} (${turningReasonWords(point.reason)})`;
  if (!point.no_decisive_move) return '';
  const lost = point.lost_from !== null && point.lost_from !== undefined ? `; lost by move ${point.lost_from} at the latest` : '';
  return `no decisive move found${lost}${point.lost_before_first_move ? ', its first, before a mistake of its own' : ''}`;
}

/// The review's line while it runs, and once it is done: its turning points in a player's words.
export function reviewText(review) {
  const { running, done, steps, depth, capped, result } = review;
  const deep = `${counted(depth, 'move')} deep${capped ? ', as Full does' : ''}`;
  if (running) return `Reviewing the game, ${deep}: position ${done} of ${steps}…`;
  if (!result) return '';
  const turning = (colour) => {
    const words = turningPointWords(result.summary[colour]);
    return words ? `${capital(colour)}'s turning point: ${words}.` : `${capital(colour)}: no turning point.`;
  };
  const reading = result.summary.reading ? ` ${result.summary.reading}.` : '';
  return `Reviewed ${result.moves.length} moves, ${deep}. ${turning(BLACK)} ${turning(WHITE)}${reading}`;
}

export const GRAPH_LEGEND =
  "The engine's evaluation after each move, from Black's side: above the middle line Black stands better, " +
  'below it White. The top edge means Black has won or cannot be stopped, the bottom edge the same for White. ' +
  '◆ marks a turning point. Click the graph to go to a move.';

export const THREAT_LEGEND =
  "Threat marks, in the side's colour: a dot where it completes five, a ring where it makes an open four.";

/// The offer of the most recent kept game to a fresh tab: how many moves, and whose turn or who won.
export function offerText({ moves, result, toMove }) {
  const where = { 'black-wins': 'Black won', 'white-wins': 'White won', draw: 'a draw' }[result] ?? `${capital(toMove)} to move`;
  return `Go on with your last game? ${counted(moves, 'move')}, ${where}. A new game is on the board.`;
}

// An evaluation's figure inside a note: a bracket that holds a signed number or a bound ("(evaluations: i12
// +2)", "(≤3)"). Shown only with "Show the numbers".
const FIGURES_IN_BRACKETS = /\s*\([^()]*(?:[+−-]\d|[≤≥]\s*[+−-]?\d)[^()]*\)/g;

/// A reviewed move's sentence: its verdict, the review's note and where the game stands after it, each
/// sentence with its stop. Without `numbers`, no evaluation's figure is left in it.
export function reviewNoteText(judgement, { numbers = false, turning = false } = {}) {
  const label = verdictOf(judgement.verdict)?.label ?? String(judgement.verdict ?? '');
  const note = numbers ? String(judgement.note ?? '') : String(judgement.note ?? '').replace(FIGURES_IN_BRACKETS, '');
  const standing = standingText(judgement, { numbers });
  const sentences = [`${turning ? '◆ Turning point. ' : ''}${label}${note.trim() ? `: ${note.trim()}` : ''}`, standing ? `After it: ${standing}` : ''];
  return sentences
    .filter(Boolean)
    .map((sentence) => (/[.!?]$/.test(sentence) ? sentence : `${sentence}.`))
    .join(' ');
}

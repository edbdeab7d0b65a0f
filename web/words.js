// Everything the page says to the player, from its state: the status line, the players' names, the
// account of an engine move and the refusals. Squares are named as the board labels them (j11); the
// engine's internal names stay in its raw log.

import { BLACK, WHITE, colourOfMove } from './game.js';
import { strengthOf } from './settings.js';

const SIZE = 20;

/// The name of a protocol square as the board labels it: column a..t from the left, row 1..20 from the bottom.
export function squareName({ x, y }) {
  return `${String.fromCharCode(97 + x)}${SIZE - y}`;
}

/// The score as the engine proved it: "≤3" when the search only showed it is at most 3.
export function scoreText({ score, exact = true }) {
  return exact ? String(score) : `≤${score}`;
}

export const SCORE_LEGEND =
  "Scores are from the engine's side: +5 is a five for it, −5 a five against it; " +
  "any other value is its threats' rating minus its opponent's (−11 to +11). " +
  '"≤n": the search proved the score is at most n, without its exact value.';

const capital = (text) => text.charAt(0).toUpperCase() + text.slice(1);
const colourWord = (colour) => (colour === BLACK ? 'black' : 'white');

/// The engine's name with its strength, as the players line and saved records show it.
export function engineName(strengthKey) {
  return `Quintet (${strengthOf(strengthKey).name})`;
}

/// Who plays a colour: a record's own name, or "You" and the engine at its strength.
export function playerName({ game, mode, strength }, colour, { forRecord = false } = {}) {
  if (game.names[colour]) return game.names[colour];
  if (mode === colour) return forRecord ? 'human' : 'You';
  return engineName(strength);
}

/// The end of a game as the player sees it: "You win", "You lose", or the winner's colour when watching.
export function resultText({ game, mode }) {
  const { result } = game.verdict;
  const after = ` after ${game.moves.length} moves.`;
  if (result === 'draw') return `Draw: the board is full${after}`;
  const winner = result === 'black-wins' ? BLACK : WHITE;
  if (mode === 'watch' || game.names[BLACK] || game.names[WHITE]) return `${capital(colourWord(winner))} wins${after}`;
  return mode === winner ? `You win with five in a row${after}` : `You lose: ${colourWord(winner)} has five in a row${after}`;
}

/// The status line: the position shown, whose move it is, and what a click on the board does now.
export function statusText(state) {
  const { game, mode, watching, engine, thinking } = state;
  const starting = engine === 'starting' ? ' The engine is starting…' : engine === 'failed' ? ' The engine is not running.' : '';
  if (game.over) return resultText(state);
  const side = colourWord(game.toMove);
  const humanToMove = mode === game.toMove;
  if (thinking) return `${capital(side)} to move: the engine is thinking…`;
  if (!game.atEnd) {
    const where = `Move ${game.shown} of ${game.moves.length}, ${side} to move.`;
    if (mode === 'watch') return `${where} Press "Watch on" to let the engine play on from here.${starting}`;
    if (humanToMove) return `${where} Click a point to play on from here; the later moves are dropped.${starting}`;
    return `${where} Press "Engine moves" to let the engine play on from here.${starting}`;
  }
  if (mode === 'watch') {
    return watching
      ? `${capital(side)} to move.${starting}`
      : `${capital(side)} to move: watching is paused. Press "Watch on" to go on.${starting}`;
  }
  if (humanToMove) return `${capital(side)} to move: your turn. Click a point to play.${starting}`;
  return `${capital(side)} to move: the engine's turn. Press "Engine moves".${starting}`;
}

const FROM = {
  centre: 'nearest the centre, with no threats on the board',
  own: 'from its own threats',
  opponent: "from its opponent's threats",
};

/// A sentence on why the engine played its move, from its decision (engine.js): the rule or the search.
export function decisionText(decision, { mode } = {}) {
  const at = squareName(decision.move);
  const opponent = mode === 'black' || mode === 'white' ? 'your' : "its opponent's";
  const searched = () => {
    const played = decision.candidates.find((c) => c.x === decision.move.x && c.y === decision.move.y);
    const score = played ? ` (score ${scoreText(played)})` : '';
    const among = decision.best.length > 1 ? `, one of ${decision.best.length} equally good` : '';
    return `It weighed ${decision.candidates.length} moves, looking ${decision.depth} moves ahead, and chose ${at}${score}${among}.`;
  };
  const time = decision.timeRanOut ? ' The time ran out before the search ended.' : '';
  const rules = decision.recommended
    ? ` Its threat rules had pointed to ${squareName(decision.recommended)}${FROM[decision.recommendedFrom] ? `, ${FROM[decision.recommendedFrom]}` : ''}`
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

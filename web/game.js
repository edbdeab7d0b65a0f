// The game as the page keeps it: the moves, how far the view has stepped, and the referee's verdict.
// The moves run from black's first, and the verdict is what the referee said about the whole list. The
// rules themselves are the engine's (judge); this only keeps the list in order.

export const BLACK = 'black';
export const WHITE = 'white';

/// The colour of the n-th move (0-based): black moves first.
export const colourOfMove = (n) => (n % 2 === 0 ? BLACK : WHITE);

export const otherColour = (colour) => (colour === BLACK ? WHITE : BLACK);

export class Game {
  constructor() {
    this.reset();
  }

  /// An empty board, black to move.
  reset({ black = '', white = '' } = {}) {
    // Each move: {x, y, ms, by: 'engine'|'human'|'record', decision: the engine's (engine.js) or null,
    // level: the strength the engine played it at, or null}.
    this.moves = [];
    this.shown = 0;
    this.names = { black, white };
    // True for a record that names neither side: its players are unknown, neither "You" nor the engine.
    this.unnamed = false;
    this.verdict = { result: 'goes-on', five: [] };
  }

  /// Replaces the game by an opened record, already judged; the view goes to its end.
  load(moves, names, verdict) {
    this.moves = moves.map(({ x, y, ms }) => ({ x, y, ms, by: 'record', decision: null, level: null }));
    this.shown = this.moves.length;
    this.names = { ...names };
    this.unnamed = !names.black && !names.white;
    this.verdict = verdict;
  }

  /// The game as it is kept between visits (see settings.js, which checks it on the way back).
  snapshot() {
    return { moves: this.moves, shown: this.shown, names: this.names, unnamed: this.unnamed, verdict: this.verdict };
  }

  /// The game as an earlier visit kept it, already checked.
  restore({ moves, shown, names, unnamed = false, verdict }) {
    this.moves = moves;
    this.shown = shown;
    this.names = { ...names };
    this.unnamed = unnamed;
    this.verdict = verdict;
  }

  /// True when the view shows the last move played.
  get atEnd() {
    return this.shown === this.moves.length;
  }

  /// The colour to move in the position shown.
  get toMove() {
    return colourOfMove(this.shown);
  }

  /// True when the game as a whole has ended, and the view shows its end.
  get over() {
    return this.verdict.result !== 'goes-on' && this.atEnd;
  }

  /// The moves up to the position shown.
  shownMoves() {
    return this.moves.slice(0, this.shown);
  }

  /// The moves as the referee and the records take them.
  squares(moves = this.moves) {
    return moves.map(({ x, y }) => ({ x, y }));
  }

  /// The list as it would be with a move played at the position shown: later moves are dropped.
  withMove(move) {
    return [...this.shownMoves(), move];
  }

  /// Plays a judged move at the position shown; later moves are dropped.
  play(move, verdict) {
    this.moves = this.withMove(move);
    this.shown = this.moves.length;
    this.verdict = verdict;
  }

  /// Drops the moves after the position shown (playing on from there). A game goes on before its last move.
  cutAtShown() {
    if (this.atEnd) return;
    this.moves = this.shownMoves();
    this.verdict = { result: 'goes-on', five: [] };
  }

  /// Takes the last move back; a game that had ended goes on again.
  popMove() {
    const move = this.moves.pop();
    this.shown = this.moves.length;
    this.verdict = { result: 'goes-on', five: [] };
    return move;
  }

  /// Moves the view to the position after n moves (clamped to the game).
  stepTo(n) {
    this.shown = Math.max(0, Math.min(this.moves.length, n));
  }
}

// The one place that owns the game, the mode and the settings, and asks the engine for moves. Every
// timer and every engine request is made for one epoch (the game and the mode as they were); whatever
// changes them raises the epoch, cancels the timer and replaces a busy engine, so that a late answer
// or timer finds a newer epoch and is dropped.
//
// A second engine, the advisor, gives the advice: the words of every move, the threat marks, hints and
// the review. It has no clock and keeps no game, so nothing it does reaches the game's engine. A new
// epoch takes the hint and the review off, and an answer is dropped once its own is no longer shown.

import { Engine } from './engine.js';
import { EngineFailed, EngineHost, EngineReplaced } from './engine-host.js';
import { Game, colourOfMove } from './game.js';
import { adviceDepthOf, checkedSettings, loadStored, store, strengthOf } from './settings.js';
import { readRecordFile } from './records.js';
import { playerName, squareName } from './words.js';

export class Controller {
  /// onChange() redraws the page; the host and the storage can be given (tests, other pages).
  constructor({ onChange = () => {}, host = null, advisor = null, storage = globalThis.localStorage } = {}) {
    this.onChange = onChange;
    this.storage = storage;
    // The engine's state is drawn, never stored.
    this.host = host ?? new EngineHost({ onChange: () => this.onChange(), onFailure: (error) => this.engineFailed(error) });
    this.advisor =
      advisor ??
      new EngineHost({
        create: (options) => Engine.create({ ...options, role: 'advice' }),
        onFailure: (error) => this.advisorFailed(error),
      });
    // The last requests for words and marks: { key } of the moves (as text) they are about. Only the
    // answer to the last one is kept.
    this.wordsAsked = null;
    this.marksAsked = null;
    this.wordsShared = null; // wordsOf()'s count, and what it was counted for
    this.epoch = 0;
    this.timer = null;
    this.turnStarted = performance.now();
    const stored = loadStored(storage);
    this.state = {
      game: new Game(),
      ...stored.settings,
      watching: false,
      thinking: false,
      message: null,
      ghost: null,
      cursor: { x: 9, y: 10 },
      keyboardOnBoard: false,
      // Whether the board is played with a finger: the last square chosen was tapped, or before any,
      // the screen's main pointer is a finger.
      touch: globalThis.matchMedia?.('(pointer: coarse)').matches ?? false,
      // What each move did, for the moves listed (the game's moves when they were asked).
      words: { moves: [], list: [] },
      // The threat marks of the position shown, when the option is on.
      marks: { key: null, list: [] },
      // The hint shown: { key, pending, hint, depth, capped } for the position it was asked in.
      hint: null,
      // The review: { moves, depth, capped, running, done, steps, result }.
      review: null,
    };
    if (stored.game) this.state.game.restore(stored.game);
    this.restored = stored.game !== null && stored.game.moves.length > 0;
  }

  /// The engine's state: 'starting', 'ready' or 'failed'.
  get engine() {
    return this.host.state;
  }

  /// Starts the engine; a game kept from the last visit goes on where it was, paused when watching.
  start() {
    this.host.restart();
    if (this.restored) {
      this.changed();
      this.scheduleEngine();
    } else {
      this.newGame();
    }
    // The advisor starts with its first request, after the game's engine, and lives as long as the page.
  }

  // The game, the settings or the position shown changed: they are stored, the advice follows them,
  // and the page is drawn. What is only seen (the cursor, the ghost stone, a refusal) calls onChange() alone.
  changed() {
    const { game, mode, strength, pace, numbers, heat, threats } = this.state;
    store({ mode, strength, pace, numbers, heat, threats }, game.snapshot(), this.storage);
    this.refreshAdvice();
    this.onChange();
  }

  say(text, kind = 'error') {
    this.state.message = text ? { text, kind } : null;
  }

  // ---- epochs -----------------------------------------------------------------------------------

  // The game or the mode changes: pending timers and answers are dropped, a busy engine replaced.
  nextEpoch({ freshEngine = false } = {}) {
    this.epoch += 1;
    clearTimeout(this.timer);
    this.timer = null;
    if (this.state.thinking || freshEngine) this.host.restart();
    this.state.thinking = false;
    this.state.ghost = null;
    // A hint or a review belongs to the game and the mode as they were: every change of the moves but
    // one added at their end comes here, so one still in the state is of this epoch and these moves.
    this.state.hint = null;
    this.state.review = null;
  }

  // Runs one engine request for this epoch: its answer, or null when the epoch has passed or the
  // engine failed (then said on the page, and a fresh engine started).
  async ask(request) {
    const epoch = this.epoch;
    try {
      const answer = await request();
      return epoch === this.epoch ? answer : null;
    } catch (error) {
      if (error instanceof EngineReplaced || epoch !== this.epoch) return null;
      if (!(error instanceof EngineFailed)) throw error;
      this.engineFailed(error);
      return null;
    }
  }

  engineFailed(error) {
    // Every request to the failed engine is settled by now; answers still on their way are dropped.
    this.nextEpoch({ freshEngine: true });
    this.state.watching = false;
    this.say(
      `The engine stopped (${error.message}). A new engine is starting; play on from the position on the board.`,
    );
    this.changed();
  }

  // ---- the engine's moves -------------------------------------------------------------------------

  engineToMove() {
    const { game, mode, watching } = this.state;
    if (game.over || !game.atEnd) return false;
    return mode === 'watch' ? watching : game.toMove !== mode;
  }

  /// Lets the engine move when it is its turn: at once, or after the pace when it plays itself.
  scheduleEngine({ now = false } = {}) {
    clearTimeout(this.timer);
    this.timer = null;
    if (this.state.thinking || !this.engineToMove()) return;
    const epoch = this.epoch;
    const delay = this.state.mode === 'watch' && !now && this.state.game.moves.length > 0 ? this.state.pace : 0;
    // At once: the page is never seen at rest between a move and the engine's start on its reply.
    if (delay === 0) {
      this.engineMove();
      return;
    }
    this.timer = setTimeout(() => {
      this.timer = null;
      if (epoch === this.epoch) this.engineMove();
    }, delay);
  }

  async engineMove() {
    const { game } = this.state;
    const strength = strengthOf(this.state.strength);
    const moves = game.squares();
    this.state.thinking = true;
    this.say(null);
    this.changed();
    const started = performance.now();
    const answer = await this.ask(() => this.host.decide({ moves, maxDepth: strength.depth, turnMs: strength.turnMs }));
    if (!answer) return;
    if (!answer.ok) {
      this.state.thinking = false;
      this.state.watching = false;
      this.say(`The engine could not move: ${answer.error}.`);
      this.changed();
      return;
    }
    const ms = Math.round(performance.now() - started);
    const verdict = await this.ask(() => this.host.judge([...moves, answer.move]));
    if (!verdict) return;
    this.state.thinking = false;
    if (!verdict.ok) {
      this.state.watching = false;
      this.say(`The engine's move ${squareName(answer.move)} is not legal (${verdict.error}); the game stops here.`);
      this.changed();
      return;
    }
    // The player may have stepped through the game meanwhile; the move belongs at its end.
    const following = game.atEnd;
    const shownBefore = game.shown;
    game.stepTo(moves.length);
    const { x, y } = answer.move;
    game.play({ x, y, ms, by: 'engine', decision: answer.decision, log: answer.log, level: strength.key }, verdict);
    if (!following) game.stepTo(shownBefore);
    this.turnStarted = performance.now();
    this.changed();
    this.scheduleEngine();
  }

  // ---- the person's moves -------------------------------------------------------------------------

  humanToMove() {
    const { game, mode, thinking } = this.state;
    return mode !== 'watch' && game.toMove === mode && !game.over && !(thinking && game.atEnd);
  }

  // What a click on the board cannot do now, and what the person can do instead.
  whyNoMove() {
    const { game, mode } = this.state;
    if (game.over) return 'The game is over: "New game" starts another.';
    if (mode === 'watch') return 'You are watching: choose a colour under "You play" to play.';
    if (!game.atEnd) return 'The engine is to move in this position: press "Engine moves", or step on.';
    return 'The engine is to move: wait for its move.';
  }

  /// A click (or Enter) on a square: plays it when the person is to move.
  async play(square) {
    const { game } = this.state;
    this.state.ghost = null;
    if (!this.humanToMove()) {
      this.say(this.whyNoMove(), 'info');
      this.onChange();
      return;
    }
    // Playing at an earlier position while the engine thinks at the end: that game is given up.
    if (this.state.thinking) this.nextEpoch();
    const shown = game.shown;
    const moves = game.squares(game.withMove(square));
    const verdict = await this.ask(() => this.host.judge(moves));
    if (!verdict || game.shown !== shown) return;
    if (!verdict.ok) {
      this.say(game.moves.slice(0, shown).some((m) => m.x === square.x && m.y === square.y) ? `${squareName(square)} is taken.` : `${squareName(square)} cannot be played.`);
      this.onChange();
      return;
    }
    if (!game.atEnd) this.nextEpoch();
    game.play({ ...square, ms: Math.round(performance.now() - this.turnStarted), by: 'human', decision: null, level: null }, verdict);
    this.state.hint = null;
    this.say(null);
    this.changed();
    this.scheduleEngine();
  }

  /// A tap of a finger: the first shows a ghost stone, a second on it plays it, one elsewhere moves it.
  tap(square) {
    const { ghost, game } = this.state;
    if (!this.humanToMove()) return this.play(square);
    if (ghost && ghost.x === square.x && ghost.y === square.y) return this.play(square);
    const taken = game.shownMoves().some((m) => m.x === square.x && m.y === square.y);
    this.state.ghost = taken ? null : { ...square, colour: game.toMove };
    this.say(taken ? `${squareName(square)} is taken.` : null);
    this.onChange();
    return undefined;
  }

  // ---- whole-game actions -------------------------------------------------------------------------

  /// A new game with a fresh engine: nothing an earlier game did to it can weaken this one.
  newGame() {
    this.nextEpoch({ freshEngine: true });
    this.state.game.reset();
    this.state.watching = this.state.mode === 'watch';
    this.say(null);
    this.turnStarted = performance.now();
    this.changed();
    this.scheduleEngine({ now: true });
  }

  /// The person now plays another colour, or watches: a fresh engine, the names of who plays now.
  setMode(mode) {
    const { game } = this.state;
    this.nextEpoch({ freshEngine: true });
    this.state.mode = checkedSettings({ mode }).mode;
    game.names = { black: '', white: '' };
    this.state.watching = this.state.mode === 'watch';
    this.say(null);
    this.turnStarted = performance.now();
    this.changed();
    this.scheduleEngine({ now: true });
  }

  /// The strength for the engine's next move (one it is thinking on keeps the strength it began with).
  setStrength(key) {
    this.state.strength = strengthOf(key).key;
    // A hint is searched at the strength it was asked at.
    this.state.hint = null;
    this.changed();
  }

  setPace(ms) {
    this.state.pace = checkedSettings({ pace: ms }).pace;
    this.changed();
  }

  setOption(name, on) {
    if (['numbers', 'heat', 'threats'].includes(name)) this.state[name] = Boolean(on);
    this.changed();
  }

  /// Whether the go button does anything: pause watching, or let the engine play from the position shown.
  goable() {
    const { game, mode, watching, thinking } = this.state;
    if (mode === 'watch') return watching || !game.over;
    return !game.over && !thinking && game.toMove !== mode;
  }

  /// "Engine moves" when playing (from the position shown); "Pause" and "Watch on" when watching.
  go() {
    const { game, mode } = this.state;
    if (!this.goable()) return;
    if (mode === 'watch' && this.state.watching) {
      this.nextEpoch();
      this.state.watching = false;
      this.changed();
      return;
    }
    this.nextEpoch();
    game.cutAtShown();
    if (mode === 'watch') this.state.watching = true;
    this.say(null);
    this.changed();
    if (mode === 'watch') this.scheduleEngine({ now: true });
    else this.engineMove();
  }

  /// Whether Undo has anything to take back.
  undoable() {
    const { game, mode } = this.state;
    if (mode === 'watch') return game.moves.length > 0;
    return game.moves.some((_, i) => colourOfMove(i) === mode);
  }

  /// Takes back the person's last move and the engine's reply (one move when watching); a busy
  /// engine is replaced, so Undo never waits for a search.
  undo() {
    const { game, mode } = this.state;
    if (!this.undoable()) return;
    this.nextEpoch();
    game.stepTo(game.moves.length);
    if (mode === 'watch') {
      this.state.watching = false;
      game.popMove();
    } else {
      if (colourOfMove(game.moves.length - 1) !== mode) game.popMove();
      if (game.moves.length > 0 && colourOfMove(game.moves.length - 1) === mode) game.popMove();
    }
    this.say(null);
    this.turnStarted = performance.now();
    this.changed();
  }

  /// Shows the position after n moves; watching pauses while the view is not at the end.
  step(n) {
    const { game } = this.state;
    game.stepTo(n);
    this.state.ghost = null;
    if (this.state.hint && this.state.hint.key !== positionKey(game)) this.state.hint = null;
    if (this.state.mode === 'watch' && this.state.watching && !game.atEnd) {
      this.nextEpoch();
      this.state.watching = false;
    }
    this.changed();
  }

  /// The keyboard cursor (Tab to the board; Escape or a click gives the arrows back to the moves).
  setKeyboardOnBoard(on) {
    this.state.keyboardOnBoard = on;
    this.onChange();
  }

  moveCursor(dx, dy) {
    const { cursor } = this.state;
    const clamp = (v) => Math.max(0, Math.min(19, v));
    this.state.cursor = { x: clamp(cursor.x + dx), y: clamp(cursor.y + dy) };
    this.onChange();
  }

  // ---- records ------------------------------------------------------------------------------------

  /// The game as a .psq text, the players named with the engine's strength; null when it cannot be had.
  async recordText() {
    const state = this.state;
    const answer = await this.ask(() => this.host.writeRecord({
      moves: state.game.moves.map(({ x, y, ms }) => ({ x, y, ms })),
      black: playerName(state, 'black', { forRecord: true }),
      white: playerName(state, 'white', { forRecord: true }),
    }));
    if (answer && !answer.ok) {
      this.say(`The record could not be written: ${answer.error}.`);
      this.onChange();
    }
    return answer?.ok ? answer.text : null;
  }

  /// Opens a record file: a new game with a fresh engine, or a refusal that changes nothing. The
  /// file is read only up to the size the engine takes.
  async openRecord(file) {
    const { name } = file;
    await this.host.ready;
    const read = await readRecordFile(file, this.host.constants?.recordMaxBytes);
    const refuse = (why) => {
      this.say(`${name} was not opened: ${why}. The game is as it was.`);
      this.onChange();
    };
    if (!read.ok) return refuse(read.error);
    const record = await this.ask(() => this.host.readRecord(read.text));
    if (!record) return undefined;
    if (!record.ok) return refuse(record.error);
    const verdict = await this.ask(() => this.host.judge(record.moves.map(({ x, y }) => ({ x, y }))));
    if (!verdict) return undefined;
    if (!verdict.ok) return refuse(verdict.error);
    this.nextEpoch({ freshEngine: true });
    this.state.watching = false;
    this.state.game.load(record.moves, { black: record.black, white: record.white }, verdict);
    this.turnStarted = performance.now();
    const ended = verdict.result === 'goes-on' ? '' : ', a finished game';
    this.say(`Opened ${name}: ${record.moves.length} moves${ended}.`, 'info');
    this.changed();
    return undefined;
  }

  // ---- the advice -------------------------------------------------------------------------------

  // Runs one request on the advisor: its answer, or null when the advisor was replaced or failed.
  async askAdvisor(request) {
    try {
      return await request();
    } catch (error) {
      if (error instanceof EngineReplaced || error instanceof EngineFailed) return null;
      throw error;
    }
  }

  // A hint or a review waiting on the failed advisor hears of it from its own refused request, and
  // says so; the words and marks are asked for again of the advisor that starts next.
  advisorFailed() {
    this.wordsAsked = null;
    this.marksAsked = null;
    this.changed();
  }

  /// Keeps the words of the moves and the threat marks in step with the game: asks again whenever the
  /// moves change. An answer is kept only for the moves it was asked for, and drawn for the moves that
  /// the game still holds.
  refreshAdvice() {
    const { game } = this.state;
    const key = movesKey(game.moves);
    if (key !== this.wordsAsked?.key) {
      const asked = { key };
      this.wordsAsked = asked;
      const moves = game.squares();
      this.askAdvisor(() => this.advisor.gameWords(moves)).then((answer) => {
        if (this.wordsAsked !== asked) return;
        // No answer (the advisor failed, or could not start): asked again at the next change.
        if (!answer) this.wordsAsked = null;
        if (!answer?.ok) return;
        this.state.words = { moves, list: answer.words };
        this.onChange();
      });
    }
    const marksKey = this.state.threats ? positionKey(game) : null;
    if (marksKey !== null && marksKey !== this.marksAsked?.key) {
      const asked = { key: marksKey };
      this.marksAsked = asked;
      const moves = game.squares(game.shownMoves());
      this.askAdvisor(() => this.advisor.threatMarks(moves)).then((answer) => {
        if (this.marksAsked !== asked) return;
        if (!answer) this.marksAsked = null;
        if (!answer?.ok) return;
        this.state.marks = { key: marksKey, list: answer.marks };
        this.onChange();
      });
    }
    if (marksKey === null) this.marksAsked = null;
  }

  /// The words of move i (from 0), when the words asked for are of the game's moves up to it.
  wordsOf(i) {
    const { words, game } = this.state;
    // How many first moves the words share with the game, counted once per words and list of moves
    // (the move list asks for every move on every redraw). The game's list is only ever replaced or
    // shortened, so the list and its length tell whether it changed.
    const seen = this.wordsShared;
    if (seen?.words !== words || seen.moves !== game.moves || seen.length !== game.moves.length) {
      let count = 0;
      const most = Math.min(words.list.length, words.moves.length, game.moves.length);
      while (count < most && words.moves[count].x === game.moves[count].x && words.moves[count].y === game.moves[count].y) ++count;
      this.wordsShared = { words, moves: game.moves, length: game.moves.length, count };
    }
    return i < this.wordsShared.count ? words.list[i] : null;
  }

  /// The threat marks of the position shown, when the option is on and they have come.
  threatMarks() {
    const { threats, marks, game } = this.state;
    return threats && marks.key === positionKey(game) ? marks.list : [];
  }

  /// Whether a hint can be asked for: the person is to move in the position shown.
  hintable() {
    return this.humanToMove() && !this.state.hint?.pending;
  }

  /// The engine's choice for the person in the position shown, from the advisor at the strength's depth
  /// (Deep's at Full's): drawn on the board, never played.
  async hint() {
    if (!this.hintable()) return;
    const { game } = this.state;
    const { depth, capped } = adviceDepthOf(this.state.strength);
    const request = { key: positionKey(game), pending: true, hint: null, depth, capped };
    this.state.hint = request;
    this.say(null);
    this.changed();
    const answer = await this.askAdvisor(() => this.advisor.hint({ moves: game.squares(game.shownMoves()), depth }));
    // The game moved on, or another hint was asked for: this one is for nobody.
    if (this.state.hint !== request || request.key !== positionKey(game)) return;
    if (!answer?.ok || !answer.hint.available) {
      this.state.hint = null;
      this.say(answer?.ok ? 'There is no move to hint: the game is over.' : 'No hint came: the engine that gives advice failed.');
    } else {
      this.state.hint = { ...request, pending: false, hint: answer.hint };
    }
    this.changed();
  }

  /// The hint to draw: for the position shown.
  shownHint() {
    const { hint, game } = this.state;
    return hint && hint.key === positionKey(game) ? hint : null;
  }

  /// Whether a review can start: a game with moves, not while the engine plays itself.
  reviewable() {
    const { game, mode, watching, review } = this.state;
    return game.moves.length > 0 && !(mode === 'watch' && watching) && !review?.running;
  }

  /// Reviews the game as it stands in the advisor, a position per request: the progress shows as it
  /// goes, and the verdicts, turning points and scores come in every few positions.
  async startReview() {
    if (!this.reviewable()) return;
    const { game } = this.state;
    const { depth, capped } = adviceDepthOf(this.state.strength);
    const moves = game.squares();
    const run = { moves, depth, capped, running: true, done: 0, steps: moves.length, result: null };
    this.state.review = run;
    this.say(null);
    this.changed();
    // Anything that takes the game's first moves away raises the epoch, which takes the review off.
    const current = () => this.state.review === run;
    const fail = (why) => {
      if (!current()) return;
      this.state.review = null;
      this.say(`The review stopped: ${why}.`);
      this.changed();
    };
    const started = await this.askAdvisor(() => this.advisor.reviewStart({ moves, depth }));
    if (!current()) return;
    if (!started?.ok) return fail(started ? started.error : 'the engine that gives advice failed');
    run.steps = started.steps;
    let lastResult = 0;
    while (run.done < run.steps) {
      const progress = await this.askAdvisor(() => this.advisor.reviewStep());
      if (!current()) return;
      if (!progress?.ok) return fail(progress ? progress.error : 'the engine that gives advice failed');
      run.done = progress.done;
      // The verdicts so far, now and then: each answer holds every move judged yet.
      if (run.done - lastResult >= REVIEW_RESULT_EVERY || run.done === run.steps) {
        lastResult = run.done;
        const result = await this.askAdvisor(() => this.advisor.reviewResult());
        if (!current()) return;
        if (!result?.ok) return fail(result ? result.error : 'the engine that gives advice failed');
        run.result = result.review;
      }
      this.onChange();
    }
    run.running = false;
    this.changed();
  }

  /// Stops a review that runs (the advisor finishes the position it is on) and takes it off the page.
  cancelReview() {
    if (!this.state.review) return;
    this.state.review = null;
    this.changed();
  }

  /// The review to draw.
  shownReview() {
    return this.state.review;
  }
}

// How often a running review fetches its verdicts so far, in positions.
const REVIEW_RESULT_EVERY = 6;

/// The moves as text: two lists of moves are the same game when their texts are equal.
function movesKey(moves) {
  return moves.map(({ x, y }) => `${x},${y}`).join(' ');
}

/// The position shown, as text.
function positionKey(game) {
  return movesKey(game.shownMoves());
}

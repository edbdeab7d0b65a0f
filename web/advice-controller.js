// The advice controller: words of every move, threat marks, hints and the review, from the advisor.
// The advisor is a second engine with no clock that keeps no game, so nothing it does reaches the
// game's engine. The game's controller owns this one: it reads the game from there and never changes
// it, and the advice's own state (words, marks, hint, review) lives here and nowhere else. A new epoch
// of the game takes the hint and the review off, and an answer is dropped once its own is no longer
// shown.

import { Engine } from './engine.js';
import { EngineFailed, EngineHost, EngineReplaced } from './engine-host.js';
import { adviceDepthOf } from './settings.js';

export class AdviceController {
  /// `owner` is the game's controller: its state is read, and its say(), changed() and onChange()
  /// report and redraw. The advisor can be given (tests, other pages).
  constructor(owner, { advisor = null } = {}) {
    this.owner = owner;
    this.advisor =
      advisor ??
      new EngineHost({
        create: (options) => Engine.create({ ...options, role: 'advice' }),
        onFailure: () => this.advisorFailed(),
      });
    // The last requests for words and marks: { key } of the moves (as text) they are about. Only the
    // answer to the last one is kept.
    this.wordsAsked = null;
    this.marksAsked = null;
    this.wordsShared = null; // wordsOf()'s count, and what it was counted for
    // What each move did, for the moves listed (the game's moves when they were asked).
    this.words = { moves: [], list: [] };
    // The threat marks of the position shown, when the option is on.
    this.marks = { key: null, list: [] };
    // The hint shown: { key, pending, hint, depth, capped } for the position it was asked in.
    this.hintShown = null;
    // The review: { moves, depth, capped, running, done, steps, result }.
    this.review = null;
  }

  get game() {
    return this.owner.state.game;
  }

  /// The game or the mode changed: a hint or a review belongs to them as they were. Every change of the
  /// moves but one added at their end raises the epoch, so one still here is of these moves.
  nextEpoch() {
    this.hintShown = null;
    this.review = null;
  }

  /// The hint is off: the person moved, or the strength it was searched at changed.
  dropHint() {
    this.hintShown = null;
  }

  /// The view stepped to another position: a hint asked for elsewhere goes.
  positionShown() {
    if (this.hintShown && this.hintShown.key !== positionKey(this.game)) this.hintShown = null;
  }

  // Runs one request on the advisor, once the game's engine has started: its answer, or null when the
  // advisor was replaced or failed.
  async ask(request) {
    await this.owner.gameEngineStarted;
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
    this.owner.changed();
  }

  /// Keeps the words of the moves and the threat marks in step with the game: asks again whenever the
  /// moves change. An answer is kept only for the moves it was asked for, and drawn for the moves that
  /// the game still holds.
  refresh() {
    const { game } = this;
    const key = movesKey(game.moves);
    if (key !== this.wordsAsked?.key) {
      const asked = { key };
      this.wordsAsked = asked;
      const moves = game.squares();
      this.ask(() => this.advisor.gameWords(moves)).then((answer) => {
        if (this.wordsAsked !== asked) return;
        // No answer (the advisor failed, or could not start): asked again at the next change.
        if (!answer) this.wordsAsked = null;
        if (!answer?.ok) return;
        this.words = { moves, list: answer.words };
        this.owner.onChange();
      });
    }
    const marksKey = this.owner.state.overlay === 'threats' ? positionKey(game) : null;
    if (marksKey !== null && marksKey !== this.marksAsked?.key) {
      const asked = { key: marksKey };
      this.marksAsked = asked;
      const moves = game.squares(game.shownMoves());
      this.ask(() => this.advisor.threatMarks(moves)).then((answer) => {
        if (this.marksAsked !== asked) return;
        if (!answer) this.marksAsked = null;
        if (!answer?.ok) return;
        this.marks = { key: marksKey, list: answer.marks };
        this.owner.onChange();
      });
    }
    if (marksKey === null) this.marksAsked = null;
  }

  /// The words of move i (from 0), when the words asked for are of the game's moves up to it.
  wordsOf(i) {
    const { words, game } = this;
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
    const { marks, game } = this;
    return this.owner.state.overlay === 'threats' && marks.key === positionKey(game) ? marks.list : [];
  }

  /// Whether a hint can be asked for: the person is to move in the position shown.
  hintable() {
    return this.owner.humanToMove() && !this.hintShown?.pending;
  }

  /// The engine's choice for the person in the position shown, from the advisor at the strength's depth
  /// (Deep's at Full's): drawn on the board, never played.
  async hint() {
    if (!this.hintable()) return;
    const { game, owner } = this;
    const { depth, capped } = adviceDepthOf(owner.state.strength);
    const request = { key: positionKey(game), pending: true, hint: null, depth, capped };
    this.hintShown = request;
    // The board shows one thing at a time: the hint asked for, now.
    owner.state.overlay = 'hint';
    owner.say(null);
    owner.changed();
    const answer = await this.ask(() => this.advisor.hint({ moves: game.squares(game.shownMoves()), depth }));
    // The game moved on, or another hint was asked for: this one is for nobody.
    if (this.hintShown !== request || request.key !== positionKey(game)) return;
    if (!answer?.ok || !answer.hint.available) {
      this.hintShown = null;
      owner.say(answer?.ok ? 'There is no move to hint: the game is over.' : 'No hint came: the engine that gives advice failed.');
    } else {
      this.hintShown = { ...request, pending: false, hint: answer.hint };
    }
    owner.changed();
  }

  /// The hint to draw: for the position shown.
  shownHint() {
    const { hintShown, game } = this;
    return hintShown && hintShown.key === positionKey(game) ? hintShown : null;
  }

  /// Whether a review can start: a game with moves, not while the engine plays itself.
  reviewable() {
    const { game, mode, watching } = this.owner.state;
    return game.moves.length > 0 && !(mode === 'watch' && watching) && !this.review?.running;
  }

  /// Reviews the game as it stands in the advisor, a position per request: the progress shows as it
  /// goes, and the verdicts, turning points and scores come in every few positions.
  async startReview() {
    if (!this.reviewable()) return;
    const { game, owner } = this;
    const { depth, capped } = adviceDepthOf(owner.state.strength);
    const moves = game.squares();
    const run = { moves, depth, capped, running: true, done: 0, steps: moves.length, result: null };
    this.review = run;
    owner.say(null);
    owner.changed();
    // Anything that takes the game's first moves away raises the epoch, which takes the review off.
    const current = () => this.review === run;
    const fail = (why) => {
      if (!current()) return;
      this.review = null;
      owner.say(`The review stopped: ${why}.`);
      owner.changed();
    };
    const started = await this.ask(() => this.advisor.reviewStart({ moves, depth }));
    if (!current()) return;
    if (!started?.ok) return fail(started ? started.error : 'the engine that gives advice failed');
    run.steps = started.steps;
    let lastResult = 0;
    while (run.done < run.steps) {
      const progress = await this.ask(() => this.advisor.reviewStep());
      if (!current()) return;
      if (!progress?.ok) return fail(progress ? progress.error : 'the engine that gives advice failed');
      run.done = progress.done;
      // The verdicts so far, now and then: each answer holds every move judged yet.
      if (run.done - lastResult >= REVIEW_RESULT_EVERY || run.done === run.steps) {
        lastResult = run.done;
        const result = await this.ask(() => this.advisor.reviewResult());
        if (!current()) return;
        if (!result?.ok) return fail(result ? result.error : 'the engine that gives advice failed');
        run.result = result.review;
      }
      owner.onChange();
    }
    run.running = false;
    owner.changed();
  }

  /// Stops a review that runs (the advisor finishes the position it is on) and takes it off the page.
  cancelReview() {
    if (!this.review) return;
    this.review = null;
    this.owner.changed();
  }

  /// The review to draw.
  shownReview() {
    return this.review;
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

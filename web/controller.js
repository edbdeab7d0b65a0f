// The game's controller: owns the game, the mode and the settings; plays its moves and the engine's.
// Every timer and every engine request is made for one epoch (the game and the mode as they were);
// whatever changes them raises the epoch, cancels the timer and replaces a busy engine, so that a late
// answer or timer finds a newer epoch and is dropped. The advice (words, threat marks, hints, the
// review) is its AdviceController's, which it owns and tells of every new epoch.

import { AdviceController } from './advice-controller.js';
import { EngineOtherBuildError } from './engine.js';
import { EngineFailed, EngineHost, EngineReplaced } from './engine-host.js';
import { Game, colourOfMove } from './game.js';
import { checkedSettings, strengthOf } from './settings.js';
import { GameStorage, MOST_GAMES } from './storage.js';
import { readRecordFile } from './records.js';
import { movesOfFragment, playerName, shownName, squareName } from './words.js';

export class Controller {
  /// onChange() redraws the page; the host, the advisor and the storages (the one the tabs share and the
  /// tab's own) can be given (tests, other pages).
  constructor({ onChange = () => {}, host = null, advisor = null, storage = globalThis.localStorage, session = globalThis.sessionStorage } = {}) {
    this.onChange = onChange;
    this.kept = new GameStorage({ local: storage, session });
    // The engine's state is drawn, never stored.
    // The advisor starts once the game's engine has started (or could not): two engines never load at once
    // when the page opens, and the game's engine, which the player waits for, comes first.
    let gameEngineStarted;
    this.gameEngineStarted = new Promise((resolve) => (gameEngineStarted = resolve));
    const hostChanged = () => {
      if (this.host.state !== 'starting') gameEngineStarted();
      // The site changed under this tab and its files are gone: only a reload can start an engine.
      if (this.host.startError instanceof EngineOtherBuildError) this.state.newVersion = true;
      this.onChange();
    };
    this.host = host ?? new EngineHost({ onChange: hostChanged, onFailure: (error) => this.engineFailed(error), prepare: true });
    if (host) gameEngineStarted();
    this.epoch = 0;
    this.timer = null;
    this.turnStarted = performance.now();
    const stored = this.kept.open();
    this.state = {
      game: new Game(),
      ...stored.settings,
      watching: false,
      thinking: false,
      message: null,
      pendingLink: null, // a link's game waiting for the player's word: { moves, verdict }
      newVersion: false, // a newer build of the site is ready: a reload takes it
      offer: stored.offer, // the most recent kept game, offered to a fresh tab: { id, moves, result, toMove }
      ghost: null,
      cursor: { x: 9, y: 10 },
      keyboardOnBoard: false,
      // Whether the board is played with a finger: the last square chosen was tapped, or before any,
      // the screen's main pointer is a finger.
      touch: globalThis.matchMedia?.('(pointer: coarse)').matches ?? false,
    };
    if (stored.game) this.state.game.restore(stored.game);
    this.restored = stored.game !== null && stored.game.moves.length > 0;
    this.advice = new AdviceController(this, { advisor });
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
      const { offer } = this.state;
      this.newGame();
      this.state.offer = offer;
      this.onChange();
    }
    // The advisor starts with its first request, after the game's engine, and lives as long as the page.
  }

  // The game, the settings or the position shown changed: they are stored, the advice follows them,
  // and the page is drawn. What is only seen (the cursor, the ghost stone, a refusal) calls onChange() alone.
  changed() {
    const { game, mode, strength, pace, numbers, overlay, scoreNumbers, scoreBar } = this.state;
    const { kept, forked, dropped } = this.kept.keep({ mode, strength, pace, numbers, overlay, scoreNumbers, scoreBar }, game.snapshot());
    if (forked) {
      this.say('This game was changed in another tab at the same time: this tab goes on with a copy of its own, and both are kept.', 'info');
    }
    if (dropped > 0) {
      this.say(`The browser keeps the ${MOST_GAMES} latest games: the oldest ${dropped === 1 ? 'was' : `${dropped} were`} let go to keep this one.`, 'info');
    }
    // Said once, when the game stops fitting; the settings are kept all the same.
    if (kept === 'none' && this.gameKept !== 'none') {
      this.say('This game is too large to keep in the browser: a reload would start a new game. Save a .psq record to keep it.');
    }
    this.gameKept = kept;
    this.advice.refresh();
    this.onChange();
  }

  /// A storage event: this tab's game was changed in another tab (taken in here, as it stands there), or
  /// removed there (kept again).
  storageChanged(event) {
    const news = this.kept.otherTab(event);
    if (!news) return;
    if (news.removed) {
      this.changed();
      return;
    }
    this.nextEpoch();
    this.state.watching = false;
    this.state.game.restore(news.game);
    this.say('This game was played on in another tab: it shows here as it stands there.', 'info');
    this.changed();
  }

  /// The player's answer to the offer of the most recent kept game: go on with it, or keep the new one.
  answerOffer(take) {
    const { offer } = this.state;
    this.state.offer = null;
    if (!take || !offer) {
      this.onChange();
      return;
    }
    const { settings, game } = this.kept.take(offer.id);
    if (!game) {
      this.kept.newGame();
      this.say('That game is no longer kept: it was let go in another tab.', 'info');
      this.onChange();
      return;
    }
    this.nextEpoch({ freshEngine: true });
    this.state.mode = settings.mode;
    this.state.watching = false;
    this.state.game.restore(game);
    this.turnStarted = performance.now();
    this.say(null);
    this.changed();
    this.scheduleEngine();
  }

  /// A newer build of the site is ready: the page offers a reload and goes on with its own meanwhile.
  newVersionReady() {
    this.state.newVersion = true;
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
    this.advice.nextEpoch();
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
    const answer = await this.ask(() => this.host.decide({ moves, maxDepth: strength.depth, turnMs: strength.turnMs, strong: Boolean(strength.strong) }));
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
    // A move in this tab's game answers the offer of another.
    this.state.offer = null;
    this.advice.dropHint();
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
    this.kept.newGame();
    this.state.offer = null;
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
    game.unnamed = false;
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
    this.advice.dropHint();
    this.changed();
  }

  setPace(ms) {
    this.state.pace = checkedSettings({ pace: ms }).pace;
    this.changed();
  }

  setOption(name, on) {
    if (['numbers', 'scoreNumbers', 'scoreBar'].includes(name)) this.state[name] = Boolean(on);
    this.changed();
  }

  /// What the board shows over the stones, one at a time: 'none', 'line', 'hint', 'threats' or 'heat'.
  setOverlay(overlay) {
    this.state.overlay = checkedSettings({ overlay }).overlay;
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
    this.advice.positionShown();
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

  // ---- links ------------------------------------------------------------------------------------

  /// Opens the game of a link's fragment ("#moves=k10,l11,j9"); a game in progress is replaced only once
  /// the player says so (pendingLink, answered by answerLink()). Nothing happens for a fragment with no game.
  async openLink(fragment) {
    const read = movesOfFragment(fragment);
    if (read === null) return;
    const refuse = (why) => {
      this.say(`The game in the link was not opened: ${why}. The game is as it was.`);
      this.onChange();
    };
    if (!read.ok) return refuse(read.error);
    const verdict = await this.ask(() => this.host.judge(read.moves));
    if (!verdict) return;
    if (!verdict.ok) return refuse(verdict.error);
    const { game } = this.state;
    const same = game.moves.length === read.moves.length && game.moves.every((m, i) => m.x === read.moves[i].x && m.y === read.moves[i].y);
    if (same) return;
    const inProgress = game.moves.length > 0 && game.verdict.result === 'goes-on';
    if (inProgress) {
      this.state.pendingLink = { moves: read.moves, verdict };
      this.onChange();
      return;
    }
    this.loadLink(read.moves, verdict);
  }

  /// The player's answer to "open the link's game in place of this one?".
  answerLink(open) {
    const pending = this.state.pendingLink;
    this.state.pendingLink = null;
    if (open && pending) this.loadLink(pending.moves, pending.verdict);
    else this.onChange();
  }

  // The link's game, ready to play on: the player takes the side to move (or it is there to step through
  // when it has ended).
  loadLink(moves, verdict) {
    this.nextEpoch({ freshEngine: true });
    this.kept.newGame();
    this.state.offer = null;
    const { game } = this.state;
    game.load(moves.map(({ x, y }) => ({ x, y, ms: 0 })), { black: '', white: '' }, verdict);
    game.unnamed = false;
    this.state.watching = false;
    const ended = verdict.result !== 'goes-on';
    if (!ended) this.state.mode = game.toMove;
    this.turnStarted = performance.now();
    this.say(
      ended
        ? `Opened the game in the link: ${moves.length} moves, a finished game.`
        : `Opened the game in the link: ${moves.length} moves. You play ${game.toMove}, to move.`,
      'info',
    );
    this.changed();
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
    const name = shownName(file.name);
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
    this.kept.newGame();
    this.state.offer = null;
    this.state.watching = false;
    this.state.game.load(record.moves, { black: record.black, white: record.white }, verdict);
    this.turnStarted = performance.now();
    const ended = verdict.result === 'goes-on' ? '' : ', a finished game';
    this.say(`Opened ${name}: ${record.moves.length} moves${ended}.`, 'info');
    this.changed();
    return undefined;
  }
}

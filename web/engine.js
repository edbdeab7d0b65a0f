// The page's only door to the engine: a promise for every request to its Web Worker.
// The worker runs the WebAssembly engine, which plays through the same command loop as the console
// engine and judges games and reads and writes records with the engine's own code. Everything comes
// back as data (docs/web.md): the page hands over the game and the level, and receives the move and how
// it was decided; it never reads the engine's log or replies.

/** The engine broke (its module aborted, or its worker failed): it answers nothing more. */
export class EngineFailedError extends Error {
  constructor(message) {
    super(message);
    this.name = 'EngineFailedError';
  }
}

/** The engine's worker is of another build than the page (the site changed since it loaded). */
export class EngineOtherBuildError extends EngineFailedError {
  constructor(message) {
    super(message);
    this.name = 'EngineOtherBuildError';
  }
}

/** The page stopped the engine with terminate(). */
export class EngineStoppedError extends Error {
  constructor(message) {
    super(message);
    this.name = 'EngineStoppedError';
  }
}

/** "x,y" for a square handed in; throws on anything but two integers. */
function squareText(square, what) {
  const { x, y } = square ?? {};
  if (!Number.isInteger(x) || !Number.isInteger(y)) throw new TypeError(`${what} is not a square {x, y}`);
  return `${x},${y}`;
}

/** The moves as "x,y x,y ...", black's first. */
function movesText(moves) {
  if (!Array.isArray(moves)) throw new TypeError('moves is not an array');
  return moves.map((move, i) => squareText(move, `move ${i + 1}`)).join(' ');
}

/** A hint's or a review's request: the depth and the game. */
function adviceText(moves, depth) {
  if (!Number.isInteger(depth)) throw new TypeError('depth is not an integer');
  return `depth ${depth}\nmoves ${movesText(moves)}`;
}

/** A record's name on one line. */
function nameLine(name) {
  return String(name ?? '').replace(/[\r\n]+/g, ' ');
}

// The page's build, from this module's own address (`make web` names it there); null for a site not built.
const BUILD = new URL(import.meta.url).searchParams.get('build');

/** The address of a file of this page's build. */
function ofThisBuild(file) {
  const url = new URL(file, import.meta.url);
  if (BUILD !== null) url.searchParams.set('build', BUILD);
  return url;
}

// The engine's code, compiled once for every engine of the page: a new game's engine starts without
// fetching and compiling it again, and runs the code the browser has already optimised. Null when it
// cannot be had here (each worker then loads the module itself).
let compiledEngine = null;
function compileEngineOnce() {
  if (compiledEngine === null && typeof WebAssembly === 'object' && typeof WebAssembly.compileStreaming === 'function') {
    compiledEngine = WebAssembly.compileStreaming(fetch(ofThisBuild('./quintet-engine.wasm'))).catch(() => {
      compiledEngine = null;
      return null;
    });
  }
  return compiledEngine ?? Promise.resolve(null);
}

export class Engine {
  #worker;
  #pending = new Map(); // request id -> { resolve, reject }
  #nextId = 1;
  #closed = null; // the error every request gets once the engine is stopped or has failed
  #created = false;

  /** Use Engine.create(). */
  constructor(worker) {
    /** null, or the EngineFailedError once the engine has failed. */
    this.failed = null;
    /** Called once with the EngineFailedError when the engine fails after create() resolved. */
    this.onfailure = null;
    /** The engine's fixed values (boardSide, requestMaxBytes, recordMaxBytes, turnMarginMs, squareNames). */
    this.constants = null;
    this.#worker = worker;
    worker.onmessage = (event) => this.#answer(event.data);
    worker.onerror = (event) => {
      event?.preventDefault?.();
      this.#fail(`the engine's worker failed: ${event?.message || 'unknown error'}`);
    };
    worker.onmessageerror = () => this.#fail("the engine's answer could not be read");
  }

  /**
   * Starts the Web Worker, loads the engine module and reads its constants. Options: onfailure, role
   * ('game', or 'advice' for the page's second engine), signal (an AbortSignal that stops the engine while
   * it starts) and worker (a Worker-like object, for tests). Rejects with EngineFailedError when the engine
   * cannot start, and with EngineStoppedError when the signal stopped it.
   */
  static async create({ onfailure = null, worker = null, role = 'game', signal = null } = {}) {
    // The role shows in the worker's address only, so that a look at the page's workers tells them apart.
    const url = new URL('./engine-worker.js', import.meta.url);
    url.search = [role === 'game' ? '' : role, BUILD === null ? '' : `build=${BUILD}`].filter(Boolean).join('&');
    const compiled = worker ? null : await compileEngineOnce();
    if (signal?.aborted) throw new EngineStoppedError('the engine was stopped');
    const engine = new Engine(worker ?? new Worker(url));
    engine.onfailure = onfailure;
    signal?.addEventListener('abort', () => engine.terminate(), { once: true });
    try {
      await engine.#request('ready', '', compiled);
      engine.constants = Object.freeze(await engine.#call('constants', ''));
      Object.freeze(engine.constants.squareNames);
    } catch (error) {
      engine.terminate();
      throw error;
    }
    engine.#created = true;
    return engine;
  }

  /** The board name of protocol square (x, y), as "j11". */
  squareName(x, y) {
    return this.constants.squareNames[y * this.constants.boardSide + x];
  }

  /**
   * The engine's move in a game that goes on: moves [{x, y}] from black's first, the engine playing the side
   * to move, at the level maxDepth (odd, 1 to 15), or as Strong when strong is true (maxDepth is then not
   * needed), with turnMs milliseconds. Resolves with { ok: true, move, decision, log } or { ok: false, error }.
   */
  async decide({ moves, maxDepth, turnMs, strong = false } = {}) {
    if (!strong && !Number.isInteger(maxDepth)) throw new TypeError('maxDepth is not an integer');
    if (!Number.isInteger(turnMs)) throw new TypeError('turnMs is not an integer');
    const level = strong ? 'strong 1' : `max_depth ${maxDepth}`;
    const text = `${level}\ntimeout_turn ${turnMs}\nmoves ${movesText(moves)}`;
    return this.#call('decide', text);
  }

  /** Makes the engine that decides, its table taken, before the first decision: { ok: true }. */
  async prepare() {
    return this.#call('prepare', '');
  }

  /** Judges a game from black's first move: { ok: true, result, toMove, five } or { ok: false, error }. */
  async judge(moves) {
    return this.#call('judge', movesText(moves));
  }

  /** The .psq text of a game: { ok: true, text } or { ok: false, error }; moves [{x, y, ms}]. */
  async writeRecord({ black, white, moves }) {
    if (!Array.isArray(moves)) throw new TypeError('moves is not an array');
    const lines = [nameLine(black), nameLine(white)];
    moves.forEach((move, i) => {
      const ms = Math.max(0, Math.round(Number(move?.ms ?? 0))) || 0;
      lines.push(`${squareText(move, `move ${i + 1}`)},${ms}`);
    });
    return this.#call('writeRecord', lines.join('\n'));
  }

  /** The moves and names of a .psq text: { ok: true, moves, black, white } or { ok: false, error }. */
  async readRecord(text) {
    if (typeof text !== 'string') throw new TypeError('a record is text');
    // A text longer than the limit in characters is longer in bytes too: the engine refuses it by itself.
    return this.#call('readRecord', text.slice(0, this.#constant('recordMaxBytes') + 1));
  }

  /**
   * What every move of a game did, in a player's words: { ok: true, words: [{ number, colour, square, words,
   * ... }] } (docs/web.md), or { ok: false, error }.
   */
  async gameWords(moves) {
    return this.#call('gameWords', movesText(moves));
  }

  /** The squares where a side would complete five or make an open four: { ok: true, marks: [...] }. */
  async threatMarks(moves) {
    return this.#call('threatMarks', movesText(moves));
  }

  /**
   * The engine's choice for the side to move, searched `depth` moves deep (odd, 1 to 15) with no clock, by an
   * engine of its own: { ok: true, hint: { available, colour, square, words, rule, score, ... } }.
   */
  async hint({ moves, depth }) {
    return this.#call('hint', adviceText(moves, depth));
  }

  /** Starts the review of a game at a depth, replacing any review: { ok: true, steps }. */
  async reviewStart({ moves, depth }) {
    return this.#call('reviewStart', adviceText(moves, depth));
  }

  /** Decides one more position of the review: { ok: true, done, steps }. */
  async reviewStep() {
    return this.#call('reviewStep', '');
  }

  /** The review so far: { ok: true, done, steps, review: { moves: [...], summary } }. */
  async reviewResult() {
    return this.#call('reviewResult', '');
  }

  /** Stops the worker at once; every pending and later request rejects with EngineStoppedError. */
  terminate() {
    this.#close(new EngineStoppedError('the engine was stopped'));
  }

  #constant(name) {
    return this.constants?.[name] ?? Infinity;
  }

  /** One request whose answer is the engine's JSON. */
  async #call(op, text) {
    const answer = await this.#request(op, text.slice(0, this.#constant('requestMaxBytes') + 1));
    try {
      return JSON.parse(answer);
    } catch {
      this.#fail(`the engine's answer to ${op} is no JSON`);
      throw this.failed;
    }
  }

  /** One request to the worker; the worker answers them in order. */
  #request(op, text, compiled = null) {
    if (this.#closed !== null) return Promise.reject(this.#closed);
    const id = this.#nextId++;
    return new Promise((resolve, reject) => {
      this.#pending.set(id, { resolve, reject });
      // Every message names the page's build (engine-worker.js): a worker of another build says so.
      const message = compiled ? { id, op, text, compiled } : { id, op, text };
      this.#worker.postMessage(BUILD === null ? message : { ...message, build: BUILD });
    });
  }

  #answer({ id, ok, failed, text, error, otherBuild } = {}) {
    if (this.#closed !== null) return; // a stopped or failed engine never answers later
    if (otherBuild) {
      this.#fail(`the engine is of build ${otherBuild}, this page of build ${BUILD}`, EngineOtherBuildError);
      return;
    }
    if (failed) {
      this.#fail(`the engine failed: ${error}`);
      return;
    }
    const waiting = this.#pending.get(id);
    if (waiting === undefined) return;
    this.#pending.delete(id);
    if (ok) waiting.resolve(text);
    else waiting.reject(new Error(error)); // a request the worker does not know: a fault of this file
  }

  /** Settles every pending request with the error; later requests get it at once. */
  #close(error) {
    if (this.#closed !== null) return;
    this.#closed = error;
    for (const waiting of this.#pending.values()) waiting.reject(error);
    this.#pending.clear();
    this.#worker.terminate();
  }

  #fail(message, Kind = EngineFailedError) {
    if (this.#closed !== null) return;
    const error = new Kind(message);
    this.failed = error;
    this.#close(error);
    if (this.#created && typeof this.onfailure === 'function') queueMicrotask(() => this.onfailure(error));
  }
}

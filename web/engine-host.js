// The engine host: keeps one engine running for the page, replaces it, and reports when it fails.
// It replaces the engine for a new game or when it is busy with a request nobody waits for any more.
// Every request is tagged with the engine it went to, so that the answer of an engine since replaced
// is told apart from a failure. The engine keeps its own board in step with the game it is given
// (engine.js).

import { Engine, EngineFailedError, EngineStoppedError } from './engine.js';

/// A request that an engine replaced on purpose will never answer; nobody waits for it.
export class EngineReplaced extends Error {}

/// The engine failed (or could not start); the message says how.
export class EngineFailed extends Error {}

// Runs `work` once the page has nothing else to do (soon, at the latest).
function whenIdle(work) {
  if (typeof globalThis.requestIdleCallback === 'function') globalThis.requestIdleCallback(work, { timeout: 500 });
  else setTimeout(work, 0);
}

export class EngineHost {
  /// onChange() is called whenever the engine's state ('starting', 'ready', 'failed') changes, and
  /// onFailure(error) when a running engine fails (its pending requests are refused by then).
  /// With `prepare`, an engine that has started makes its deciding engine (its table) once the page is
  /// idle, so that the first move asked of it waits for its search alone.
  constructor({ create = (options) => Engine.create(options), onChange = () => {}, onFailure = () => {}, prepare = false } = {}) {
    this.create = create;
    this.prepare = prepare;
    this.onChange = onChange;
    this.onFailure = onFailure;
    this.engine = null;
    this.generation = 0;
    this.state = 'failed';
    this.ready = Promise.resolve(null);
    this.startError = null;
    this.starting = null; // the AbortController of an engine still starting
  }

  /// The engine's fixed values (record size limit, the turn's margin...), once one has started.
  get constants() {
    return this.engine?.constants ?? null;
  }

  /// Stops the engine there is, running or still starting (its requests are refused as EngineReplaced),
  /// and starts a fresh one: never more than one engine of this host is loading.
  restart() {
    this.engine?.terminate();
    this.engine = null;
    this.starting?.abort();
    const starting = new AbortController();
    this.starting = starting;
    const generation = ++this.generation;
    this.state = 'starting';
    this.startError = null;
    const onfailure = (error) => {
      if (generation !== this.generation) return;
      this.engine = null;
      this.state = 'failed';
      this.startError = error;
      this.onFailure(new EngineFailed(error.message));
    };
    this.ready = this.create({ onfailure, signal: starting.signal }).then(
      (engine) => {
        if (this.starting === starting) this.starting = null;
        if (generation !== this.generation) {
          engine.terminate();
          return null;
        }
        this.engine = engine;
        this.state = 'ready';
        if (this.prepare) whenIdle(() => engine.prepare().catch(() => {}));
        this.onChange();
        return engine;
      },
      (error) => {
        if (this.starting === starting) this.starting = null;
        if (generation !== this.generation) return null;
        this.state = 'failed';
        this.startError = error;
        this.onChange();
        return null;
      },
    );
    this.onChange();
  }

  // Runs one request on the engine of this generation (starting one if the last could not start);
  // an answer { ok: false, error } is the engine refusing the request, and is handed back as it is.
  async call(request) {
    if (this.state === 'failed' && !this.engine) this.restart();
    const generation = this.generation;
    const engine = await this.ready;
    if (generation !== this.generation) throw new EngineReplaced('the engine was replaced');
    if (!engine) throw new EngineFailed(`it could not start: ${this.startError?.message ?? 'unknown error'}`);
    try {
      return await request(engine);
    } catch (error) {
      if (generation !== this.generation || error instanceof EngineStoppedError) throw new EngineReplaced('the engine was replaced');
      if (error instanceof EngineFailedError) throw new EngineFailed(error.message);
      throw error;
    }
  }

  /// The engine's move for a game (its moves from black's first; the engine plays the colour to
  /// move) at a depth and a time per move: { ok: true, move, decision, log } or { ok: false, error }.
  decide({ moves, maxDepth, turnMs, strong = false }) {
    return this.call((engine) => engine.decide({ moves, maxDepth, turnMs, strong }));
  }

  /// The referee's verdict on a game: { ok, result, five } or { ok: false, error }.
  judge(moves) {
    return this.call((engine) => engine.judge(moves));
  }

  /// The .psq text of a game: { ok: true, text } or { ok: false, error }.
  writeRecord(record) {
    return this.call((engine) => engine.writeRecord(record));
  }

  /// The moves and names of a .psq text, or { ok: false, error }.
  readRecord(text) {
    return this.call((engine) => engine.readRecord(text));
  }

  // The advice: words, threat marks, hints and the review (engine.js). None of them touches the engine's
  // game: each builds its own engine state with no clock.

  gameWords(moves) {
    return this.call((engine) => engine.gameWords(moves));
  }

  threatMarks(moves) {
    return this.call((engine) => engine.threatMarks(moves));
  }

  hint({ moves, depth }) {
    return this.call((engine) => engine.hint({ moves, depth }));
  }

  reviewStart({ moves, depth }) {
    return this.call((engine) => engine.reviewStart({ moves, depth }));
  }

  reviewStep() {
    return this.call((engine) => engine.reviewStep());
  }

  reviewResult() {
    return this.call((engine) => engine.reviewResult());
  }
}

// Keeps one engine running for the page: starts it, replaces it for a new game or when it is busy
// with a request nobody waits for any more, and notices when it fails. Every request is tagged with
// the engine it went to, so that the answer of an engine since replaced is told apart from a failure.

import { Engine } from './engine.js';
import { colourOfMove } from './game.js';

/// A request that an engine replaced on purpose will never answer; nobody waits for it.
export class EngineReplaced extends Error {}

/// The engine failed (or could not start); the message says how.
export class EngineFailed extends Error {}

// A decision that takes this much longer than its turn has hung: the engine is given up.
const HANG_MS = 15_000;

export class EngineHost {
  /// onChange() is called whenever the engine's state ('starting', 'ready', 'failed') changes.
  constructor({ create = () => Engine.create(), onChange = () => {} } = {}) {
    this.create = create;
    this.onChange = onChange;
    this.engine = null;
    this.generation = 0;
    this.state = 'failed';
    this.ready = Promise.resolve(null);
    this.startError = null;
  }

  /// Stops the engine there is (its requests are refused as EngineReplaced) and starts a fresh one.
  restart() {
    this.engine?.terminate();
    this.engine = null;
    const generation = ++this.generation;
    this.state = 'starting';
    this.startError = null;
    this.ready = this.create().then(
      (engine) => {
        if (generation !== this.generation) {
          engine.terminate();
          return null;
        }
        this.engine = engine;
        this.state = 'ready';
        this.onChange();
        return engine;
      },
      (error) => {
        if (generation !== this.generation) return null;
        this.state = 'failed';
        this.startError = error;
        this.onChange();
        return null;
      },
    );
    this.onChange();
  }

  // Runs one request on the engine of this generation (starting one if the last could not start).
  async call(request) {
    if (this.state === 'failed' && !this.engine) this.restart();
    const generation = this.generation;
    const engine = await this.ready;
    if (generation !== this.generation) throw new EngineReplaced('the engine was replaced');
    if (!engine) throw new EngineFailed(`the engine could not start (${this.startError?.message ?? 'unknown error'})`);
    try {
      return await request(engine);
    } catch (error) {
      if (generation !== this.generation) throw new EngineReplaced('the engine was replaced');
      throw new EngineFailed(error?.message ?? String(error));
    }
  }

  /// The engine's move for a game (its moves from black's first; the engine plays the colour to
  /// move) at a depth and a time per move: {move, view, log}.
  decide({ moves, maxDepth, turnMs }) {
    return this.call(async (engine) => {
      // The engine's board is set afresh from the whole game each time: nothing on this side has
      // to follow what the engine holds.
      const own = colourOfMove(moves.length);
      const lines = [`INFO timeout_turn ${turnMs}`, `INFO max_depth ${maxDepth}`, this.started === engine ? 'RESTART' : 'START 20'];
      if (moves.length === 0) {
        lines.push('BEGIN');
      } else {
        lines.push('BOARD', ...moves.map((m, i) => `${m.x},${m.y},${colourOfMove(i) === own ? 1 : 2}`), 'DONE');
      }
      let hang;
      const hung = new Promise((_, reject) => {
        hang = setTimeout(() => reject(new Error(`no answer in ${(turnMs + HANG_MS) / 1000} s`)), turnMs + HANG_MS);
      });
      try {
        const answer = await Promise.race([engine.send(lines), hung]);
        this.started = engine;
        if (!answer.view) throw new Error(`it answered "${answer.replies.at(-1) ?? 'nothing'}" instead of a move`);
        return { move: answer.view.move, view: answer.view, log: answer.log };
      } finally {
        clearTimeout(hang);
      }
    });
  }

  /// The referee's verdict on a game: {ok, result, five} or {ok: false, error}.
  judge(moves) {
    return this.call((engine) => engine.judge(moves));
  }

  /// The .psq text of a game.
  writeRecord(record) {
    return this.call((engine) => engine.writeRecord(record));
  }

  /// The moves and names of a .psq text, or {ok: false, error}.
  readRecord(text) {
    return this.call((engine) => engine.readRecord(text));
  }
}

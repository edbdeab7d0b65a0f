// The page's only door to the engine: a Web Worker running the WebAssembly engine, which plays through
// the same command loop as the console engine and judges games and reads and writes records with the
// engine's own code. The decision view is read from the engine's log hook, never evaluated again here.

const MOST_RECORD_BYTES = 1 << 20;

/** The board label of protocol square (x, y): columns a..t from the left, rows 1..20 from the bottom. */
export function squareLabel(x, y) {
  return `${String.fromCharCode(97 + x)}${20 - y}`;
}

/** Board coordinates "x,y" of a log message (1 to 20) as a protocol square, or null. */
function boardSquare(text) {
  const match = /^(-?\d+),(-?\d+)$/.exec(text);
  return match ? { x: Number(match[1]) - 1, y: Number(match[2]) - 1 } : null;
}

/** The number after a message's label, or null when no message has that label. */
function numberAfter(log, label) {
  for (const message of log) {
    if (message.startsWith(label)) {
      const value = Number(message.slice(label.length).trim());
      if (Number.isFinite(value)) return value;
    }
  }
  return null;
}

/**
 * The DecisionView of one move from the messages the engine logged while choosing it (see the
 * contract): which rule decided, and for a searched move its roots, best list, nodes, time and depth.
 */
export function parseDecision(decision) {
  if (!decision) return null;
  const reply = /^(\d+),(\d+)$/.exec(decision.reply.trim());
  if (reply === null) return null;
  const move = { x: Number(reply[1]), y: Number(reply[2]) };
  const log = decision.log;
  const view = { rule: 'search', ruleText: '', move, roots: [], best: [], nodes: 0, ms: 0, depth: 0, timeUp: false };
  const at = squareLabel(move.x, move.y);

  const bounds = new Set();
  for (const message of log) {
    const bound = /^Upper bound: (-?\d+,-?\d+) (-?\d+)$/.exec(message);
    if (bound) bounds.add(bound[1]);
  }
  for (const message of log) {
    const root = /^- (-?\d+,-?\d+) (-?\d+)$/.exec(message);
    if (root) {
      const square = boardSquare(root[1]);
      view.roots.push({ ...square, score: Number(root[2]), bound: bounds.has(root[1]) ? 'upper' : 'exact' });
    }
    if (message.startsWith('Best:')) {
      view.best = message.slice(5).trim().split(/\s+/).filter(Boolean).map(boardSquare).filter(Boolean);
    }
  }
  view.nodes = numberAfter(log, 'Nodes:') ?? 0;
  view.ms = numberAfter(log, 'TIME:') ?? 0;
  view.depth = numberAfter(log, 'Depth:') ?? 0;
  view.timeUp = numberAfter(log, 'Time up:') === 1;

  const has = (label) => log.some((message) => message.startsWith(label));
  if (has('Opening:')) {
    view.rule = 'opening';
    view.ruleText = `Opens the game at ${at}`;
  } else if (has('Own four:')) {
    view.rule = 'own-five';
    view.ruleText = `Completes its own five at ${at}`;
  } else if (has('Opponent four:')) {
    view.rule = 'block-four';
    view.ruleText = `Blocks the opponent's four at ${at}`;
  } else if (view.roots.length === 0) {
    view.rule = 'tier';
    view.ruleText = `Plays the rule tiers' square ${at} (nothing to search)`;
  } else {
    const kept = has('Matched');
    const scored = view.roots.find((root) => root.x === move.x && root.y === move.y);
    const score = scored ? ` (score ${scored.score})` : '';
    view.ruleText = kept
      ? `Search over ${view.roots.length} moves keeps the rule tiers' square ${at}${score}`
      : `Search over ${view.roots.length} moves chooses ${at}${score} among ${view.best.length} best`;
    if (view.timeUp) view.ruleText += '; the time ran out';
  }
  return view;
}

export class Engine {
  constructor(worker) {
    this.worker = worker;
    this.nextId = 1;
    this.pending = new Map();
    this.worker.onmessage = (event) => {
      const { id, ok, text, error } = event.data;
      const waiting = this.pending.get(id);
      if (!waiting) return;
      this.pending.delete(id);
      if (ok) waiting.resolve(text);
      else waiting.reject(new Error(error));
    };
    this.worker.onerror = (event) => {
      const failure = new Error(`engine worker failed: ${event.message || 'unknown error'}`);
      for (const waiting of this.pending.values()) waiting.reject(failure);
      this.pending.clear();
    };
  }

  /** Starts the Web Worker and waits until the engine module is loaded. */
  static async create() {
    const engine = new Engine(new Worker(new URL('./engine-worker.js', import.meta.url)));
    await engine.request('ready', '');
    return engine;
  }

  /** One request to the worker; the worker answers them in order. */
  request(op, text) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker.postMessage({ id, op, text });
    });
  }

  /** Sends protocol lines in order; resolves with the replies, the log and the last move's decision. */
  async send(lines) {
    for (const line of lines) {
      if (/[\r\n]/.test(line)) throw new Error('a protocol line holds no line break');
    }
    const answer = JSON.parse(await this.request('send', lines.join('\n')));
    if (answer.ok === false) throw new Error(answer.error);
    return { replies: answer.replies, log: answer.log, view: parseDecision(answer.decision) };
  }

  /** Judges a whole game from black's first move: its result and winning line, or the refused move. */
  async judge(moves) {
    const text = moves.map(({ x, y }) => `${Math.trunc(x)},${Math.trunc(y)}`).join(' ');
    return JSON.parse(await this.request('judge', text));
  }

  /** The .psq text of a game. */
  async writeRecord(record) {
    const name = (text) => String(text ?? '').replace(/[\r\n]+/g, ' ');
    const lines = [name(record.black), name(record.white)];
    for (const { x, y, ms } of record.moves) lines.push(`${Math.trunc(x)},${Math.trunc(y)},${Math.trunc(ms ?? 0)}`);
    const answer = JSON.parse(await this.request('writeRecord', lines.join('\n')));
    if (!answer.ok) throw new Error(answer.error);
    return answer.text;
  }

  /** The moves and names of a .psq text, or the error that names the line. */
  async readRecord(text) {
    if (typeof text !== 'string') return { ok: false, error: 'a record is text' };
    if (text.length > MOST_RECORD_BYTES) return { ok: false, error: 'the record is over 1 MB' };
    return JSON.parse(await this.request('readRecord', text));
  }

  terminate() {
    this.worker.terminate();
    const failure = new Error('the engine was stopped');
    for (const waiting of this.pending.values()) waiting.reject(failure);
    this.pending.clear();
  }
}

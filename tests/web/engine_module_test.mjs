// Tests of the WebAssembly engine under node, without a browser, through the page's own door.
// web/engine.js drives web/engine-worker.js, which runs here in this process as the page's Web Worker
// runs it and calls the real module. Decisions come back as data; the referee and the records too; and
// an engine whose module aborts, whose worker fails or that the page stops settles every request and
// answers nothing later.
// usage: node engine_module_test.mjs build-web/quintet-engine.js
import assert from 'node:assert/strict';
import path from 'node:path';

import { Engine, EngineFailedError, EngineStoppedError } from '../../web/engine.js';
import { InProcessWorker as PageWorker, moduleFactory } from '../../web/tests/in-process-worker.js';
import { squareName as pageSquareName, squareOfName as pageSquareOfName } from '../../web/words.js';

const modulePath = path.resolve(process.argv[2] ?? 'build-web/quintet-engine.js');
const realModule = moduleFactory(modulePath);

/** web/engine-worker.js in this process (web/tests/in-process-worker.js), over the real module unless told. */
class InProcessWorker extends PageWorker {
  constructor(makeModule = realModule) {
    super(makeModule);
  }
}

/** Squares by board name, "k10 l11": columns a to t, rows 1 to 20 from the bottom. */
function squares(names) {
  return names
    .split(/\s+/)
    .filter(Boolean)
    .map((name) => ({ x: name.charCodeAt(0) - 97, y: 20 - Number(name.slice(1)) }));
}

const level = { maxDepth: 7, turnMs: 1000 };
const failures = [];
async function check(name, body) {
  // A request that is never settled would hang the run: a minute is far beyond any of these.
  let timer;
  const hung = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error('not settled within a minute')), 60000);
  });
  try {
    await Promise.race([body(), hung]);
    console.log(`ok   ${name}`);
  } catch (error) {
    failures.push(name);
    console.log(`FAIL ${name}\n${error.stack}`);
  } finally {
    clearTimeout(timer);
  }
}

const engine = await Engine.create({ worker: new InProcessWorker() });

await check('the constants come from the engine: the board, the limits and every square name', () => {
  assert.equal(engine.constants.boardSide, 20);
  assert.equal(engine.constants.recordMaxBytes, 65536);
  assert.equal(engine.constants.turnMarginMs, 300);
  assert.equal(engine.constants.squareNames.length, 400);
  assert.deepEqual([engine.squareName(0, 0), engine.squareName(9, 9), engine.squareName(19, 19)], ['a20', 'j11', 't1']);
  // The page names squares before the module has loaded (the board's labels, a restored game): its names
  // must be the engine's, every one of them, both ways.
  engine.constants.squareNames.forEach((name, i) => {
    const square = { x: i % 20, y: Math.floor(i / 20) };
    assert.equal(pageSquareName(square), name);
    assert.deepEqual(pageSquareOfName(name), square);
  });
});

await check('an empty board is opened, and the decision says so, on an engine prepared before it', async () => {
  // Preparing twice makes one engine: the first decision still starts its game.
  assert.deepEqual(await engine.prepare(), { ok: true });
  assert.deepEqual(await engine.prepare(), { ok: true });
  const answer = await engine.decide({ moves: [], ...level });
  assert.ok(answer.log.includes('> START 20'), answer.log.join('\n'));
  assert.equal(answer.ok, true, answer.error);
  assert.deepEqual(answer.move, { x: 10, y: 10, name: 'k10' });
  assert.equal(answer.decision.rule, 'opening');
  assert.equal(answer.decision.searched, false);
  assert.ok(answer.log.includes('> BEGIN'), answer.log.join('\n'));
});

await check('one opponent move is one TURN, and the search comes back as data', async () => {
  const answer = await engine.decide({ moves: squares('k10 l11'), ...level });
  assert.equal(answer.ok, true, answer.error);
  assert.ok(answer.log.includes('> TURN 11,9'), answer.log.join('\n'));
  assert.ok(!answer.log.includes('> RESTART'), answer.log.join('\n'));
  const { decision, move } = answer;
  assert.ok(['search', 'threat-square'].includes(decision.rule), decision.rule);
  assert.deepEqual(decision.move, move);
  assert.equal(move.name, engine.squareName(move.x, move.y));
  assert.equal(decision.searched, true);
  assert.equal(decision.depth, 7);
  assert.ok(decision.nodes > 0);
  assert.equal(decision.timeRanOut, false);
  assert.ok(decision.candidates.length > 0);
  for (const root of decision.candidates) {
    assert.equal(root.name, engine.squareName(root.x, root.y));
    assert.ok(Number.isInteger(root.score) && root.score >= -5 && root.score <= 11, JSON.stringify(root));
    assert.equal(typeof root.exact, 'boolean');
  }
  const same = (a) => (b) => a.x === b.x && a.y === b.y;
  assert.ok(decision.best.some(same(move)) || (decision.rule === 'threat-square' && same(move)(decision.recommended)));
  assert.ok(['centre', 'own', 'opponent'].includes(decision.recommendedFrom));
});

await check('Strong is asked for by its key, plays a free square, and a level afterwards leaves it', async () => {
  // A fresh engine, as the page starts for each game: Strong first, then a level in the same module, so that
  // Strong's table and the levels' share its memory as when a player changes the strength mid-game.
  const strongEngine = await Engine.create({ worker: new InProcessWorker() });
  const game = squares('k10 l11 j9');
  const answer = await strongEngine.decide({ moves: game, strong: true, turnMs: 1000 });
  assert.equal(answer.ok, true, answer.error);
  assert.equal(answer.log[0], '> INFO strong 1', answer.log.join('\n'));
  assert.ok(!game.some((m) => m.x === answer.move.x && m.y === answer.move.y), answer.move.name);
  const next = await strongEngine.decide({ moves: squares('k10 l11'), ...level });
  assert.equal(next.ok, true, next.error);
  assert.equal(next.log[0], `> INFO max_depth ${level.maxDepth}`, next.log.join('\n'));
  assert.equal(next.decision.depth, level.maxDepth);
  strongEngine.terminate();
});

await check("a four is blocked at once from the whole board, without a search", async () => {
  const answer = await engine.decide({ moves: squares('f15 k10 g15 k9 h15 m8 i15'), ...level });
  assert.equal(answer.ok, true, answer.error);
  assert.ok(answer.log.includes('> RESTART') && answer.log.includes('> BOARD'), answer.log.join('\n'));
  assert.equal(answer.decision.rule, 'block-four');
  assert.ok(['e15', 'j15'].includes(answer.move.name), answer.move.name);
  assert.deepEqual(answer.decision.candidates, []);
  assert.equal(answer.decision.recommended, null);
});

await check('the clock runs in WebAssembly: a turn of 301 ms leaves the search 1 ms, and it runs out', async () => {
  const answer = await engine.decide({ moves: squares('k10 j11'), maxDepth: 7, turnMs: 301 });
  assert.equal(answer.ok, true, answer.error);
  assert.equal(answer.decision.timeRanOut, true);
  assert.ok(answer.log.includes('> INFO timeout_turn 301'), answer.log.join('\n'));
});

await check('a game that cannot be played, or a level that is none, is refused and the engine goes on', async () => {
  assert.deepEqual(await engine.decide({ moves: squares('k10 k10'), ...level }), {
    ok: false,
    error: 'move 2 (k10): the square is taken',
  });
  assert.deepEqual(await engine.decide({ moves: squares('a1 a2 b1 b2 c1 c2 d1 d2 e1'), ...level }), {
    ok: false,
    error: 'the game has ended',
  });
  assert.equal((await engine.decide({ moves: [], maxDepth: 8, turnMs: 1000 })).ok, false);
  await assert.rejects(engine.decide({ moves: [], turnMs: 1000 }), TypeError);
  await assert.rejects(engine.decide({ moves: [{ x: 1 }], ...level }), TypeError);
  assert.equal((await engine.decide({ moves: [], ...level })).ok, true);
});

await check('requests sent together each get their own answer', async () => {
  const first = engine.decide({ moves: squares('k10 l11'), ...level });
  const second = engine.judge(squares('k10 l11'));
  assert.equal((await first).ok, true);
  assert.deepEqual(await second, { ok: true, result: 'goes-on', toMove: 'black', five: [] });
});

await check('the referee judges a won game and names a refused move by its board name', async () => {
  assert.deepEqual(await engine.judge(squares('a20 a19 b20 b19 c20 c19 d20 d19 e20')), {
    ok: true,
    result: 'black-wins',
    toMove: null,
    five: squares('a20 b20 c20 d20 e20').map(({ x, y }) => ({ x, y, name: engine.squareName(x, y) })),
  });
  assert.deepEqual(await engine.judge(squares('a20 a20')), { ok: false, error: 'move 2 (a20): the square is taken' });
  assert.deepEqual(await engine.judge([{ x: 20, y: 0 }]), { ok: false, error: 'move 1: off the board' });
});

await check('a record written is read back the same, and a malformed or oversized one is refused', async () => {
  const moves = [
    { x: 9, y: 9, name: 'j11', ms: 0 },
    { x: 10, y: 9, name: 'k11', ms: 120 },
  ];
  const written = await engine.writeRecord({ black: 'Black\r\none', white: 'White one', moves });
  assert.equal(written.ok, true, written.error);
  assert.deepEqual(await engine.readRecord(written.text), { ok: true, moves, black: 'Black one', white: 'White one' });
  // A name that a record cannot hold as it is comes back as the game layer writes it (RecordableName).
  const named = await engine.writeRecord({ black: '5stone', white: 'a\tb', moves: moves.slice(0, 1) });
  const namedRead = await engine.readRecord(named.text);
  assert.deepEqual([namedRead.black, namedRead.white], ['_5stone', 'a?b']);
  const bad = await engine.readRecord('not a record\r\n');
  assert.equal(bad.ok, false);
  assert.match(bad.error, /^line 1: /);
  const huge = await engine.readRecord('x'.repeat(5 << 20));
  assert.equal(huge.ok, false);
  assert.match(huge.error, /65536 bytes/);
});

// Black's open three h10-j10 and two White stones far off; White to move.
const openThree = squares('h10 a1 i10 b1 j10');

await check("every move's words, and the threat marks, come for the game as it stands", async () => {
  const { ok, words } = await engine.gameWords(openThree);
  assert.equal(ok, true);
  assert.deepEqual(
    words.map(({ number, colour, square }) => `${number} ${colour} ${square}`),
    ['1 Black h10', '2 White a1', '3 Black i10', '4 White b1', '5 Black j10'],
  );
  assert.equal(words[4].words, 'makes an open three at h10–j10');
  assert.deepEqual(await engine.threatMarks(openThree), {
    ok: true,
    marks: [
      { square: 'g10', colour: 'Black', kind: 'open-four' },
      { square: 'k10', colour: 'Black', kind: 'open-four' },
    ],
  });
  assert.deepEqual(await engine.gameWords(squares('k10 k10')), { ok: false, error: 'move 2 (k10): the square is taken' });
});

await check("a hint is the engine's choice for the side to move, searched without a clock", async () => {
  const { ok, hint } = await engine.hint({ moves: openThree, depth: 7 });
  assert.equal(ok, true);
  assert.equal(hint.available, true);
  assert.equal(hint.colour, 'White');
  assert.ok(['g10', 'k10'].includes(hint.square), hint.square);
  assert.match(hint.words, /blocks Black's open three at h10–j10/);
  assert.equal(hint.depth, 7);
  assert.deepEqual((await engine.hint({ moves: [], depth: 8 })).ok, false);
  await assert.rejects(engine.hint({ moves: [] }), TypeError);
});

await check('a review goes a position at a time, shows what it has so far, and a new start replaces it', async () => {
  // White leaves the open three: move 6 is White's turning point.
  const game = squares('h10 a1 i10 b1 j10 c1');
  assert.deepEqual(await engine.reviewStart({ moves: game, depth: 3 }), { ok: true, steps: 7 });
  assert.deepEqual(await engine.reviewStep(), { ok: true, done: 1, steps: 7 });
  const partial = await engine.reviewResult();
  assert.equal(partial.review.moves.length, 1);
  let progress;
  do progress = await engine.reviewStep();
  while (progress.done < progress.steps);
  const { review } = await engine.reviewResult();
  assert.equal(review.moves.length, 6);
  assert.equal(review.moves[5].verdict, 'open-three-not-blocked');
  assert.deepEqual(review.summary.white, {
    turning_point: 6,
    reason: 'open-three-not-blocked',
    lost_from: null,
    no_decisive_move: false,
    lost_before_first_move: false,
  });
  for (const move of review.moves) assert.ok(move.score === null || (move.score >= -11 && move.score <= 11), JSON.stringify(move));
  assert.deepEqual(await engine.reviewStart({ moves: squares('k10'), depth: 1 }), { ok: true, steps: 2 });
  assert.equal((await engine.reviewResult()).done, 0);
});

await check('a stopped engine settles its requests as stopped and never answers later', async () => {
  const worker = new InProcessWorker();
  const stopped = await Engine.create({ worker, onfailure: () => assert.fail('a stop is no failure') });
  const pending = stopped.decide({ moves: squares('k10 l11'), ...level });
  stopped.terminate();
  await assert.rejects(pending, EngineStoppedError);
  const answersBefore = worker.answers;
  while (worker.answers === answersBefore) await new Promise((resolve) => setTimeout(resolve, 10));
  await new Promise((resolve) => setImmediate(resolve)); // the late answer has been delivered, and dropped
  assert.equal(worker.terminated, true);
  await assert.rejects(stopped.judge([]), EngineStoppedError);
  assert.equal(stopped.failed, null);
});

await check('a module that aborts out of its memory fails the engine: every request settled, the page told', async () => {
  let module = null;
  const printed = [];
  const worker = new InProcessWorker(async (options) => {
    module = await realModule({ ...options, printErr: (text) => printed.push(text) });
    return module;
  });
  const reports = [];
  const failing = await Engine.create({ worker, onfailure: (error) => reports.push(error) });
  // The engine takes its table (32 MB of the module's fixed 64 MB) at its first decision: with 40 MB
  // taken already, that allocation aborts the module, as a phone's page would see it.
  module._malloc(40 << 20);
  const pending = [failing.decide({ moves: [], ...level }), failing.judge([])];
  const results = await Promise.allSettled(pending);
  for (const result of results) {
    assert.equal(result.status, 'rejected');
    assert.ok(result.reason instanceof EngineFailedError, String(result.reason));
  }
  assert.equal(results[0].reason, results[1].reason);
  assert.match(results[0].reason.message, /OOM/);
  assert.ok(printed.some((text) => /Aborted\(OOM\)/.test(text)), printed.join('\n'));
  await new Promise((resolve) => setImmediate(resolve));
  assert.deepEqual(reports, [results[0].reason]);
  assert.equal(failing.failed, results[0].reason);
  assert.equal(worker.terminated, true);
  await assert.rejects(failing.writeRecord({ black: '', white: '', moves: [] }), EngineFailedError);
});

await check('a worker that errors fails the engine; one whose module cannot load never starts', async () => {
  const worker = new InProcessWorker();
  const reports = [];
  const failing = await Engine.create({ worker, onfailure: (error) => reports.push(error) });
  const pending = failing.judge([]);
  worker.onerror({ message: 'script error', preventDefault() {} });
  await assert.rejects(pending, (error) => error instanceof EngineFailedError && /script error/.test(error.message));
  await new Promise((resolve) => setImmediate(resolve));
  assert.equal(reports.length, 1);

  const unloadable = new InProcessWorker(() => Promise.reject(new Error('no WebAssembly here')));
  await assert.rejects(Engine.create({ worker: unloadable }), (error) => {
    return error instanceof EngineFailedError && /no WebAssembly here/.test(error.message);
  });
  assert.equal(unloadable.terminated, true);
});

engine.terminate();
if (failures.length > 0) {
  console.log(`${failures.length} failed`);
  process.exit(1);
}

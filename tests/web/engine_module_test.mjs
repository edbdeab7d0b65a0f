// The WebAssembly engine module under node, without a browser or a worker: protocol lines in through the
// same export the page's worker calls, replies, log and decisions out; the referee and the records too.
// usage: node engine_module_test.mjs build-web/quintet-engine.js
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

import { parseDecision } from '../../web/engine.js';

const modulePath = path.resolve(process.argv[2] ?? 'build-web/quintet-engine.js');
const require = createRequire(import.meta.url);
const createQuintetEngine = require(modulePath);
// Node's loader cannot fetch the .wasm beside it by path: the bytes are handed in.
const engine = await createQuintetEngine({ wasmBinary: readFileSync(modulePath.replace(/\.js$/, '.wasm')) });

function call(name, text) {
  const size = engine.lengthBytesUTF8(text) + 1;
  const pointer = engine._malloc(size);
  engine.stringToUTF8(text, pointer, size);
  const answer = engine.UTF8ToString(engine[name](pointer));
  engine._free(pointer);
  return JSON.parse(answer);
}
const send = (lines) => call('_quintet_send', lines.join('\n'));

const failures = [];
function check(name, body) {
  try {
    body();
    console.log(`ok   ${name}`);
  } catch (error) {
    failures.push(name);
    console.log(`FAIL ${name}\n${error.stack}`);
  }
}

check('START and BEGIN answer as the console engine does, BEGIN with the opening', () => {
  const answer = send(['START 20', 'INFO timeout_turn 1000', 'BEGIN']);
  assert.deepEqual(answer.replies, ['OK', '10,10']);
  assert.equal(answer.decision.line, 'BEGIN');
  assert.ok(answer.decision.log.includes('Opening: 11,11'), answer.decision.log.join('\n'));
  const view = parseDecision(answer.decision);
  assert.equal(view.rule, 'opening');
  assert.deepEqual(view.move, { x: 10, y: 10 });
});

check('a searched TURN reports its roots, best list, nodes and depth', () => {
  const answer = send(['TURN 11,10']);
  assert.equal(answer.replies.length, 1);
  assert.match(answer.replies[0], /^\d+,\d+$/);
  const log = answer.decision.log;
  assert.ok(log.some((m) => /^- \d+,\d+ -?\d+$/.test(m)), log.join('\n'));
  assert.ok(log.some((m) => m.startsWith('Best: ')), log.join('\n'));
  assert.ok(log.includes('Depth: 7'), log.join('\n'));
  assert.ok(log.some((m) => /^Nodes: [1-9]\d*$/.test(m)), log.join('\n'));

  const view = parseDecision(answer.decision);
  assert.equal(view.rule, 'search');
  assert.equal(view.roots.length, log.filter((m) => m.startsWith('- ')).length);
  assert.ok(view.roots.every((r) => r.x >= 0 && r.x < 20 && r.y >= 0 && r.y < 20 && Number.isInteger(r.score)));
  assert.ok(view.best.length >= 1);
  const [x, y] = answer.replies[0].split(',').map(Number);
  assert.deepEqual(view.move, { x, y });
  assert.equal(view.depth, 7);
  assert.ok(view.nodes > 0);
});

check('a four is blocked at once, without a search', () => {
  const answer = send(['RESTART', 'BOARD', '5,5,2', '6,5,2', '7,5,2', '8,5,2', '10,10,1', '10,11,1', '12,12,1', 'DONE']);
  assert.equal(answer.replies[0], 'OK');
  assert.ok(['4,5', '9,5'].includes(answer.replies[1]), answer.replies[1]);
  const [x, y] = answer.replies[1].split(',').map(Number);
  assert.ok(answer.decision.log.includes(`Opponent four: ${x + 1},${y + 1}`), answer.decision.log.join('\n'));
  const view = parseDecision(answer.decision);
  assert.equal(view.rule, 'block-four');
  assert.deepEqual(view.roots, []);
});

check('a pruned root that is only a bound is shown as one', () => {
  const view = parseDecision({
    line: 'TURN 9,9',
    reply: '9,8',
    log: ['White Sev: 4', 'Black Sev: 4', 'Tier: 1 0 10,9', '- 10,9 2', '- 11,11 -1', 'Upper bound: 11,11 -1',
      'TIME: 12', 'Nodes: 345', 'Depth: 7', 'Time up: 0', 'Best: 10,9', 'Matched 10,9'],
  });
  assert.deepEqual(view.roots, [{ x: 9, y: 8, score: 2, bound: 'exact' }, { x: 10, y: 10, score: -1, bound: 'upper' }]);
  assert.deepEqual(view.best, [{ x: 9, y: 8 }]);
  assert.equal(view.rule, 'search');
  assert.equal(view.ms, 12);
  assert.equal(view.nodes, 345);
  assert.equal(view.timeUp, false);
});

check('lines without a reply, an unknown command and END change nothing and answer nothing', () => {
  const answer = send(['INFO timeout_match 0', 'HELLO', 'END', 'ABOUT']);
  assert.equal(answer.replies.length, 1);
  assert.match(answer.replies[0], /^name="Quintet"/);
  assert.equal(answer.decision, null);
});

check('the clock runs in WebAssembly: a turn of 301 ms leaves the search 1 ms, and it runs out', () => {
  const answer = send(['RESTART', 'INFO timeout_turn 301', 'BEGIN', 'TURN 9,9']);
  assert.deepEqual(answer.replies.slice(0, 2), ['OK', '10,10']);
  assert.ok(answer.decision.log.includes('Time up: 1'), answer.decision.log.join('\n'));
  assert.equal(parseDecision(answer.decision).timeUp, true);
  send(['INFO timeout_turn 1000']);
});

check('the referee judges a won game and names a refused move', () => {
  const won = call('_quintet_judge', '0,0 0,1 1,0 1,1 2,0 2,1 3,0 3,1 4,0');
  assert.deepEqual(won, {
    ok: true,
    result: 'black-wins',
    five: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 2, y: 0 }, { x: 3, y: 0 }, { x: 4, y: 0 }],
  });
  const taken = call('_quintet_judge', '0,0 0,0');
  assert.equal(taken.ok, false);
  assert.match(taken.error, /move 2/);
  assert.equal(call('_quintet_judge', '20,0').ok, false);
});

check('a record written is read back the same, and a malformed one is refused', () => {
  const moves = [{ x: 9, y: 9, ms: 0 }, { x: 10, y: 9, ms: 120 }];
  const written = call('_quintet_write_record', ['Black one', 'White one', '9,9,0', '10,9,120'].join('\n'));
  assert.equal(written.ok, true);
  const read = call('_quintet_read_record', written.text);
  assert.deepEqual(read, { ok: true, moves, black: 'Black one', white: 'White one' });
  // A name that a record cannot hold as it is comes back as the game layer writes it (RecordableName).
  const named = call('_quintet_write_record', ['5stone', 'a\tb', '9,9,0'].join('\n'));
  const namedRead = call('_quintet_read_record', named.text);
  assert.deepEqual([namedRead.black, namedRead.white], ['_5stone', 'a?b']);
  const bad = call('_quintet_read_record', 'not a record\r\n');
  assert.equal(bad.ok, false);
  assert.ok(bad.error.length > 0);
});

if (failures.length > 0) {
  console.log(`${failures.length} failed`);
  process.exit(1);
}

// The engine's Web Worker: runs the page's requests on the WebAssembly engine, one at a time.
// It loads quintet-engine.js from beside this file. A request that makes the engine think blocks this
// worker, never the page. Once the module has aborted (out of its fixed memory, say) it is never called
// again: that request and every later one are answered { failed: true }, and the page starts another
// engine.
/* global importScripts, createQuintetEngine */
'use strict';

// This worker's build: `make web` names it, and the page checks it is its own.
const BUILD = 'unbuilt';
// The engine module of the same build, by the address the page gave this worker.
const build = typeof self.location === 'object' ? new URLSearchParams(self.location.search).get('build') : null;
importScripts(`./quintet-engine.js${build ? `?build=${build}` : ''}`);

// Each request names one text-in, text-out export of src/web/web_main.cpp.
const EXPORTS = {
  constants: '_quintet_constants',
  prepare: '_quintet_prepare',
  decide: '_quintet_decide',
  judge: '_quintet_judge',
  writeRecord: '_quintet_write_record',
  readRecord: '_quintet_read_record',
  gameWords: '_quintet_game_words',
  threatMarks: '_quintet_threat_marks',
  hint: '_quintet_hint',
  reviewStart: '_quintet_review_start',
  reviewStep: '_quintet_review_step',
  reviewResult: '_quintet_review_result',
};

let moduleReady = null;
let failure = null; // why the module can no longer be used, once it cannot

function noteFailure(error) {
  if (failure === null) failure = String(error && error.message ? error.message : error);
}

/** Calls one text-in, text-out export of the engine. */
function callText(module, name, text) {
  const size = module.lengthBytesUTF8(text) + 1;
  const pointer = module._malloc(size);
  try {
    module.stringToUTF8(text, pointer, size);
    return module.UTF8ToString(module[name](pointer));
  } finally {
    module._free(pointer);
  }
}

/** Starts the engine module: from the code the page compiled once for all its engines, when it sent it. */
function startModule(compiled) {
  const options = {
    onAbort: (what) => noteFailure(`aborted: ${what}`),
    locateFile: (file, directory) => `${directory}${file}${build ? `?build=${build}` : ''}`,
  };
  if (!(typeof WebAssembly === 'object' && compiled instanceof WebAssembly.Module)) return createQuintetEngine(options);
  return new Promise((resolve, reject) => {
    options.instantiateWasm = (imports, receive) => {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), reject);
      return {};
    };
    createQuintetEngine(options).then(resolve, reject);
  });
}

self.onmessage = async (event) => {
  // A page of another build would not understand this worker, nor this worker its requests: every message
  // names the page's build, and this worker answers one of another build with its own and nothing more.
  // These two fields stay the same from build to build.
  if (event.data.build && event.data.build !== BUILD) {
    self.postMessage({ id: event.data.id, otherBuild: BUILD });
    return;
  }
  const { id, op, text, compiled } = event.data;
  let module = null;
  if (failure === null) {
    try {
      if (moduleReady === null) moduleReady = startModule(compiled);
      module = await moduleReady;
    } catch (error) {
      noteFailure(error);
    }
  }
  if (failure !== null) {
    self.postMessage({ id, failed: true, error: failure });
    return;
  }
  if (op === 'ready') {
    self.postMessage({ id, ok: true, text: BUILD });
    return;
  }
  const name = EXPORTS[op];
  if (name === undefined) {
    self.postMessage({ id, ok: false, error: `unknown request ${op}` });
    return;
  }
  let answer;
  try {
    answer = callText(module, name, String(text));
  } catch (error) {
    // The engine's code throws nothing of its own: whatever comes out of it is an abort.
    noteFailure(error);
    self.postMessage({ id, failed: true, error: failure });
    return;
  }
  self.postMessage({ id, ok: true, text: answer });
};

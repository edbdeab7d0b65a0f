// The engine's Web Worker: loads the WebAssembly engine (quintet-engine.js beside this file) and runs
// the page's requests on it one at a time. A request that makes the engine think blocks this worker,
// never the page.
/* global importScripts, createQuintetEngine */
'use strict';

importScripts('./quintet-engine.js');

const EXPORTS = {
  send: '_quintet_send',
  judge: '_quintet_judge',
  writeRecord: '_quintet_write_record',
  readRecord: '_quintet_read_record',
};

let moduleReady = null;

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

self.onmessage = async (event) => {
  const { id, op, text } = event.data;
  try {
    if (moduleReady === null) moduleReady = createQuintetEngine();
    const module = await moduleReady;
    if (op === 'ready') {
      self.postMessage({ id, ok: true, text: '' });
      return;
    }
    const name = EXPORTS[op];
    if (name === undefined) throw new Error(`unknown request ${op}`);
    self.postMessage({ id, ok: true, text: callText(module, name, String(text)) });
  } catch (error) {
    self.postMessage({ id, ok: false, error: String(error && error.message ? error.message : error) });
  }
};

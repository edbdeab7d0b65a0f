// The engine's worker run in node's own process, as a browser runs the page's Web Worker: web/engine.js can
// drive web/engine-worker.js and the real engine module without a browser.

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import vm from 'node:vm';

const workerSource = readFileSync(new URL('../engine-worker.js', import.meta.url), 'utf8');

/// The factory of the engine module at `modulePath` (its .js; the .wasm beside it is handed in, since
/// node's loader cannot fetch it by path).
export function moduleFactory(modulePath) {
  const resolved = path.resolve(modulePath);
  const createQuintetEngine = createRequire(import.meta.url)(resolved);
  const wasmBinary = readFileSync(resolved.replace(/\.js$/, '.wasm'));
  return (options) => createQuintetEngine({ ...options, wasmBinary });
}

/**
 * web/engine-worker.js in this process: messages go each way a turn of the event loop later, copied as a
 * worker's are. makeModule stands for the module's factory. Unlike a real worker it goes on answering after
 * terminate(), so the engine itself must drop what comes later.
 */
export class InProcessWorker {
  constructor(makeModule) {
    this.terminated = false;
    this.answers = 0;
    const self = {
      postMessage: (data) => {
        this.answers += 1;
        setImmediate(() => this.onmessage?.({ data: structuredClone(data) }));
      },
    };
    const context = vm.createContext({
      self,
      console,
      importScripts: () => {
        context.createQuintetEngine = makeModule;
      },
    });
    vm.runInContext(workerSource, context);
    this.self = self;
  }

  postMessage(data) {
    setImmediate(() => this.self.onmessage({ data: structuredClone(data) }));
  }

  terminate() {
    this.terminated = true;
  }
}

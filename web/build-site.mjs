// Names a built site's files by their build: the hash of the site's files goes into the address of every
// file the page loads after its start (the modules by an import map, the style, the workers and the
// engine), into the service worker with the list of the files it keeps, and into the engine's worker,
// which tells the page which build it is. Run again on a site already named, it names it afresh.
// Usage: node web/build-site.mjs dist/web

import { createHash } from 'node:crypto';
import { readFile, readdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const UNBUILT = 'unbuilt';
const BUILD_LINE = /^const BUILD = '[^']*';$/m;
const QUERY = /\?build=[0-9a-z]+/g;
const IMPORT_MAP = /<script type="importmap">[^<]*<\/script>/;
// The modules the page imports by the import map: every script but the service worker, the engine's worker
// and the engine module, which are loaded by address.
const NOT_IMPORTED = new Set(['sw.js', 'engine-worker.js', 'quintet-engine.js']);

// A file's text with its build's name taken out again.
function unnamed(name, text) {
  if (name === 'index.html') return text.replace(QUERY, `?build=${UNBUILT}`).replace(IMPORT_MAP, '<script type="importmap">{}</script>');
  if (name === 'sw.js') return text.replace(BUILD_LINE, `const BUILD = '${UNBUILT}';`).replace(/^const FILES = .*$/m, "const FILES = ['./'];");
  if (name === 'engine-worker.js') return text.replace(BUILD_LINE, `const BUILD = '${UNBUILT}';`);
  return text;
}

/// Names the site in `root` by its build; answers the build's name.
export async function nameBuild(root) {
  const names = (await readdir(root)).sort();
  const texts = new Map();
  const hash = createHash('sha256');
  for (const name of names) {
    const bytes = await readFile(path.join(root, name));
    const text = /\.(html|js)$/.test(name) ? unnamed(name, bytes.toString('utf8')) : null;
    if (text !== null) texts.set(name, text);
    hash.update(`${name}\0`).update(text ?? bytes).update('\0');
  }
  const build = hash.digest('hex').slice(0, 16);
  const modules = names.filter((name) => name.endsWith('.js') && !NOT_IMPORTED.has(name));
  const map = JSON.stringify({ imports: Object.fromEntries(modules.map((name) => [`./${name}`, `./${name}?build=${build}`])) });
  const named = {
    'index.html': texts.get('index.html').replaceAll(`?build=${UNBUILT}`, `?build=${build}`).replace(IMPORT_MAP, `<script type="importmap">${map}</script>`),
    'sw.js': texts
      .get('sw.js')
      .replace(BUILD_LINE, `const BUILD = '${build}';`)
      .replace(/^const FILES = .*$/m, `const FILES = [${['./', ...names.filter((name) => name !== 'sw.js')].map((name) => `'${name.startsWith('.') ? name : `./${name}`}'`).join(', ')}];`),
    'engine-worker.js': texts.get('engine-worker.js').replace(BUILD_LINE, `const BUILD = '${build}';`),
  };
  for (const [name, text] of Object.entries(named)) await writeFile(path.join(root, name), text);
  return build;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = path.resolve(process.argv[2] ?? 'dist/web');
  console.log(`${root}: build ${await nameBuild(root)}`);
}

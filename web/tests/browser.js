// The browser tests' helpers: serve the built site, drive Debian's chromium, play and open records.
// What the browser tests and the screenshot share: a static server for the built site on 127.0.0.1,
// Debian's chromium driven headless, and a page that records every request and error.

import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, afterEach, before } from 'node:test';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
/// The built site; WEB_ROOT points elsewhere.
export const SITE = path.resolve(process.env.WEB_ROOT ?? path.join(here, '..', '..', 'dist', 'web'));
export const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

/// Serves the site on 127.0.0.1 at a free port (or the one given); `requests` lists every path asked for.
/// close() stops it and drops its open connections, as a server that went away.
export async function serveSite(root = SITE, { port = 0 } = {}) {
  const requests = [];
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    const file = path.join(root, decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const close = () =>
    new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    });
  return { origin, port: server.address().port, requests, close };
}

/// Starts chromium headless with a fresh, empty profile; close() removes the profile again. Service
/// workers are off unless asked for: a test that stops or routes the site's files means the server's.
export async function launchBrowser({ serviceWorkers = 'block' } = {}) {
  const profile = await mkdtemp(path.join(tmpdir(), 'quintet-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
    viewport: { width: 1280, height: 860 },
    acceptDownloads: true,
    serviceWorkers,
  });
  return {
    context,
    close: async () => {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

/// Opens the site in a new tab and waits for the engine. The tab records in `problems` every console
/// error, uncaught exception and request that leaves the site's folder (the request is refused).
/// `strength` chooses the engine's strength; `size` and `touch` make it a phone. The page starts
/// afresh: what an earlier page kept in the browser's storage is removed first.
export async function openPage(context, origin, { strength, size, touch = false } = {}) {
  const page = await context.newPage();
  const problems = watchProblems(page);
  await page.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(`${origin}/`)) return route.continue();
    problems.push(`request outside the site: ${url}`);
    return route.abort();
  });
  if (size) await page.setViewportSize(size);
  if (touch) await setTouch(page);
  await page.goto(`${origin}/index.html`);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await waitForTurn(page, 30_000);
  if (strength) await page.selectOption('#strength', strength);
  return { page, problems };
}

/// What one test file shares: the site and the browser, started before its first test and closed after
/// its last. open(options) opens a page as openPage does; every page opened is closed after its test,
/// which fails if the page logged an error or asked for anything outside the site's folder.
export function pagesForTests() {
  let site;
  let browser;
  let opened = [];
  before(async () => {
    site = await serveSite();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await site?.close();
  });
  afterEach(async () => {
    const pages = opened;
    opened = [];
    for (const { page, problems } of pages) {
      await page.close();
      assert.deepEqual(problems, [], 'the page logged an error or asked for something outside its folder');
    }
  });
  return {
    async open(options = {}) {
      const page = await openPage(browser.context, site.origin, options);
      opened.push(page);
      return page.page;
    },
    /// Every path the site was asked for so far.
    requests: () => site.requests,
  };
}

/// Records the page's console errors and uncaught exceptions in the list returned.
export function watchProblems(page) {
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  return problems;
}

/// Makes the page a touch screen, as a phone's.
export async function setTouch(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
}

/// The moves in the page's move list: [{x, y, ms, by}].
export function movesOf(page) {
  return page.$$eval('#move-list .move', (buttons) =>
    buttons.map((b) => ({ x: Number(b.dataset.x), y: Number(b.dataset.y), ms: Number(b.dataset.ms), by: b.dataset.by })),
  );
}

/// Where protocol square (x, y) lies on the screen, from the drawn board's own geometry.
export async function pointOnScreen(page, { x, y }) {
  return page.locator('#board svg').evaluate(
    (svg, square) => {
      const box = svg.getBoundingClientRect();
      const unit = box.width / svg.viewBox.baseVal.width;
      const { left, top, cell } = svg.dataset;
      return {
        x: box.x + (Number(left) + square.x * Number(cell)) * unit,
        y: box.y + (Number(top) + square.y * Number(cell)) * unit,
      };
    },
    { x, y },
  );
}

/// Clicks the point of protocol square (x, y) on the drawn board.
export async function clickSquare(page, square) {
  const point = await pointOnScreen(page, square);
  await page.mouse.click(point.x, point.y);
}

/// Taps protocol square (x, y) with a finger, as a phone's touch screen does (see setTouch).
export async function tapSquare(page, square) {
  const point = await pointOnScreen(page, square);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

/// Waits until the engine has answered and the page is ready for input (or the game is over).
export function waitForTurn(page, timeout = 20_000) {
  return page.waitForSelector('body[data-state="ready"], body[data-state="over"]', { timeout });
}

/// A .psq record of protocol squares (numbered from 1 in the file), with the players' names if given.
export function psqFile(moves, names = []) {
  const lines = ['Piskvorky 20x20, 11:11, 0', ...moves.map(({ x, y }) => `${x + 1},${y + 1},0`), ...names, '-1'];
  return `${lines.join('\r\n')}\r\n`;
}

/// Opens record text as the file `name`, picked as a player picks it, and waits for the page's answer
/// and its turn. Returns the page's message: "Opened NAME: …" or "NAME was not opened: …". The answer is
/// told by the file's name, so records opened one after another on a page take different names.
export async function openRecord(page, text, name = 'game.psq') {
  await page.setInputFiles('#open-file', { name, mimeType: 'text/plain', buffer: Buffer.from(text) });
  await page.waitForFunction((name) => {
    const message = document.querySelector('#message');
    const said = message.textContent;
    return !message.hidden && (said.startsWith(`Opened ${name}:`) || said.startsWith(`${name} was not opened:`));
  }, name);
  await waitForTurn(page);
  return page.textContent('#message');
}

/// Plays protocol square (x, y) in the position shown, by a click or, with `touch`, by two taps, and
/// waits for the engine's answer. Returns the moves in the move list.
export async function playMove(page, square, { touch = false } = {}) {
  const shown = Number(await page.getAttribute('#board', 'data-moves'));
  if (touch) {
    await tapSquare(page, square);
    await page.waitForSelector('.ghost');
    await tapSquare(page, square);
  } else {
    await clickSquare(page, square);
  }
  await page.waitForFunction((n) => Number(document.querySelector('#board').dataset.moves) > n, shown);
  await waitForTurn(page);
  return movesOf(page);
}

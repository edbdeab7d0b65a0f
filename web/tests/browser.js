// What the browser tests and the screenshot share: a static server for the built site on
// 127.0.0.1, Debian's chromium driven headless, and a page that records every request and error.

import { createServer } from 'node:http';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { BOARD_EXTENT, pointOf } from '../board-view.js';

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
};

/// Serves the site on 127.0.0.1 at a free port; `requests` lists every path asked for.
export async function serveSite(root = SITE) {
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
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return { origin, requests, close: () => new Promise((resolve) => server.close(resolve)) };
}

/// Starts chromium headless with a fresh, empty profile; close() removes the profile again.
export async function launchBrowser() {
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
export async function openPage(context, origin, { timeMs } = {}) {
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  await page.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(`${origin}/`)) return route.continue();
    problems.push(`request outside the site: ${url}`);
    return route.abort();
  });
  await page.goto(`${origin}/index.html`);
  await page.waitForSelector('body[data-state="ready"]', { timeout: 30_000 });
  if (timeMs) await page.selectOption('#time', String(timeMs));
  return { page, problems };
}

/// The moves in the page's move list: [{x, y, ms, by}].
export function movesOf(page) {
  return page.$$eval('#move-list .move', (buttons) =>
    buttons.map((b) => ({ x: Number(b.dataset.x), y: Number(b.dataset.y), ms: Number(b.dataset.ms), by: b.dataset.by })),
  );
}

/// Clicks the point of protocol square (x, y) on the drawn board.
export async function clickSquare(page, { x, y }) {
  const box = await page.locator('#board svg').boundingBox();
  const unit = box.width / BOARD_EXTENT;
  const point = pointOf({ x, y });
  await page.mouse.click(box.x + point.x * unit, box.y + point.y * unit);
}

/// Taps protocol square (x, y) with a finger, as a phone's touch screen does.
export async function tapSquare(page, { x, y }) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  const box = await page.locator('#board svg').boundingBox();
  const unit = box.width / BOARD_EXTENT;
  const point = pointOf({ x, y });
  const touch = { x: box.x + point.x * unit, y: box.y + point.y * unit };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [touch] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

/// Waits until the engine has answered and the page is ready for input (or the game is over).
export function waitForTurn(page, timeout = 20_000) {
  return page.waitForSelector('body[data-state="ready"], body[data-state="over"]', { timeout });
}

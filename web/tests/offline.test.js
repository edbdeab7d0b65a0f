// Tests of the page installed: it works with its server gone, and a new build takes over whole.
// A copy of the built site is served, loaded once, and the server stopped: the page loads again and plays
// from its cache. Then a changed build is served at the same address: the next load runs it, all of it.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { nameBuild } from '../build-site.mjs';
import { SITE, launchBrowser, playMove, serveSite, waitForTurn, watchProblems } from './browser.js';


test('loaded once, the page plays with its server stopped, and the next build takes over whole at the next load', async () => {
  const root = await mkdtemp(path.join(tmpdir(), 'quintet-site-'));
  const browser = await launchBrowser({ serviceWorkers: 'allow' });
  let site = null;
  try {
    await cp(SITE, root, { recursive: true });
    site = await serveSite(root);
    const page = await browser.context.newPage();
    const problems = watchProblems(page);
    await page.goto(`${site.origin}/`);
    await waitForTurn(page, 30_000);
    await page.evaluate(() => navigator.serviceWorker.ready);

    // The server is gone: the page comes from the cache, and its engines start from there.
    await site.close();
    site = null;
    await page.reload();
    await waitForTurn(page, 30_000);
    assert.equal((await playMove(page, { x: 9, y: 9 })).length, 2, 'the engine answers offline');
    await page.click('#new-game');
    await page.waitForFunction(() => document.querySelectorAll('#move-list .move').length === 0);
    assert.equal((await playMove(page, { x: 9, y: 9 })).length, 2, "a new game's engine starts offline");
    assert.deepEqual(problems.filter((p) => !/Failed to load resource/.test(p)), []);

    // A new build at the same address, another title: the first load asks the server for the page, and
    // runs the new build whole at once.
    const html = path.join(root, 'index.html');
    await writeFile(html, (await readFile(html, 'utf8')).replace('<title>Quintet', '<title>Quintet, next build'));
    const next = await nameBuild(root);
    site = await serveSite(root, { port: Number(new URL(page.url()).port) });
    await page.reload();
    await waitForTurn(page, 30_000);
    assert.match(await page.title(), /next build/);
    assert.equal(await page.evaluate(() => new URL(document.querySelector('script[type="module"]').src).searchParams.get('build')), next);
    assert.equal((await playMove(page, { x: 0, y: 0 })).length, 4, 'the new build plays on with the game kept');
    // The old build's cache goes once no tab runs it.
    await page.waitForFunction(async (next) => (await caches.keys()).filter((key) => key.startsWith('quintet-build-')).join() === `quintet-build-${next}`, next, { timeout: 20_000 });
  } finally {
    await site?.close();
    await browser.close();
    await rm(root, { recursive: true, force: true });
  }
});

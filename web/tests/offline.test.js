// Tests of the page installed: it works with its server gone, and a new build takes over whole.
// A copy of the built site is served, loaded once, and the server stopped: the page loads again and plays
// from its cache. Then a changed build is served at the same address: the next reload runs it, all of it.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { SITE, launchBrowser, playMove, serveSite, waitForTurn, watchProblems } from './browser.js';


test('loaded once, the page plays with its server stopped, and the next build takes over whole at a reload', async () => {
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

    // A new build at the same address: another title, and another build name in the service worker.
    const html = path.join(root, 'index.html');
    await writeFile(html, (await readFile(html, 'utf8')).replace('<title>Quintet', '<title>Quintet, next build'));
    const worker = path.join(root, 'sw.js');
    await writeFile(worker, (await readFile(worker, 'utf8')).replace(/^const BUILD = .*$/m, "const BUILD = 'next';"));
    site = await serveSite(root, { port: Number(new URL(page.url()).port) });
    // This load runs the old build while the new one is taken into its cache; once it is there, the next
    // load runs the new build (the page hands over and loads again by itself). A new build quick to
    // take in is there before this load has started its engine, and takes over at once.
    await page.reload();
    await waitForTurn(page, 30_000);
    const oldTitle = await page.title();
    if (!oldTitle.includes('next build')) {
      // A build waiting to take over, or one that took over already.
      await page.waitForFunction(
        async () => document.title.includes('next build') || Boolean((await navigator.serviceWorker.getRegistration())?.waiting),
        null,
        { timeout: 20_000 },
      );
      if (!(await page.title()).includes('next build')) await page.reload();
    }
    await page.waitForFunction(() => document.title.includes('next build'), null, { timeout: 20_000 });
    await waitForTurn(page, 30_000);
    assert.equal((await playMove(page, { x: 0, y: 0 })).length, 4, 'the new build plays on with the game kept');
    const caches = await page.evaluate(() => caches.keys());
    assert.deepEqual(caches, ['quintet-next'], 'only the new build is kept');
  } finally {
    await site?.close();
    await browser.close();
    await rm(root, { recursive: true, force: true });
  }
});

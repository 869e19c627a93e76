// The page offline: from a file it asks for nothing outside its folder; served over
// http it has a web app manifest and a service worker, and once opened it opens again
// with the host gone.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';
import {formDone, pageDir, pageUrl} from './support.mjs';

let browser;
before(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'earthradius-chromium-'));
  browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--headless', '--no-first-run', '--disable-background-networking', `--user-data-dir=${profile}`,
           ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])]});
});
after(async () => { await browser?.close(); });

const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
               '.webmanifest': 'application/manifest+json'};

describe('offline', () => {
  test('from a file the page asks for nothing outside its folder', async () => {
    const page = await browser.newPage();
    const asked = [];
    page.on('request', request => asked.push(request.url()));
    await page.goto(pageUrl);
    await formDone(page);
    await page.waitForFunction(() => document.body.dataset.margin === 'done', {timeout: 120000});
    const outside = asked.filter(u => !u.startsWith(pathToFileURL(pageDir).href + '/') && !/^(data|blob):/.test(u));
    assert.deepEqual(outside, []);
    assert.equal(await page.$eval('#result', e => e.textContent), 'RE = 6385.4 km');
    await page.close();
  });

  test('over http it installs a service worker and opens again without the host', async () => {
    const server = http.createServer((request, response) => {
      const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).replace(/^\/$/, '/index.html');
      const file = path.join(pageDir, path.normalize(name));
      if (!file.startsWith(pageDir) || !fs.existsSync(file)) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      response.end(fs.readFileSync(file));
    });
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    const url = `http://127.0.0.1:${server.address().port}/index.html`;
    const page = await browser.newPage();
    await page.goto(url);
    await formDone(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const manifest = await page.evaluate(async () =>
        (await fetch(document.querySelector('link[rel=manifest]').href)).json());
    assert.equal(manifest.display, 'standalone');
    assert.ok(manifest.icons.length > 0);
    server.closeAllConnections();
    await new Promise(resolve => server.close(resolve));
    await page.reload();
    await formDone(page);
    assert.equal(await page.$eval('#result', e => e.textContent), 'RE = 6385.4 km');
    await page.close();
  });
});

// Where the page's time goes: from the page request to the form's first result, in
// headless Chromium, over several loads (medians, in ms from the request): the page's
// files read, the scripts run, the program's run started, its instance ready, its
// first read, its end, the result shown; with "margin", the error margin's time in
// the Worker too; "next-run", a run of the defaults after the first one (the module is
// compiled once a page). Not a test: run by hand, node measure.mjs [RUNS [margin]].
// EARTHRADIUS_PAGE and CHROMIUM as for the tests.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageDir = process.env.EARTHRADIUS_PAGE || path.resolve(here, '../../build/wasm/web');
const runs = Number(process.argv[2] || 9);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'earthradius-measure-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--headless', '--no-first-run', `--user-data-dir=${profile}`, '--no-sandbox']});
const page = await browser.newPage();
const median = list => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const times = {};
for (let i = 0; i < runs; ++i) {
  await page.goto('about:blank');
  const started = Date.now();
  await page.goto(pathToFileURL(path.join(pageDir, 'index.html')).href);
  await page.waitForFunction(() => document.body.dataset.firstResult, {timeout: 30000});
  const wall = Date.now() - started;
  const marks = await page.evaluate(() => {
    const navigation = performance.getEntriesByType('navigation')[0];
    return {'response-end': navigation.responseEnd, 'dom-interactive': navigation.domInteractive,
            ...Object.fromEntries(performance.getEntriesByType('mark').map(m => [m.name, m.startTime]))};
  });
  marks['next-run'] = await page.evaluate(async () => {
    const started = performance.now();
    await Program.answer([], ['', '', '', '', '', '', 'n']);
    return performance.now() - started;
  });
  for (const [name, t] of Object.entries({wall, ...marks}))
    (times[name] ??= []).push(t);
  if (process.argv[3] === 'margin') {
    await page.waitForFunction(() => document.body.dataset.margin === 'done', {timeout: 60000});
    (times.margin ??= []).push(Number(await page.evaluate(() => document.body.dataset.marginMs)));
  }
}
for (const [name, list] of Object.entries(times))
  console.log(`${name.padEnd(24)} median ${median(list).toFixed(1)} ms  (${list.map(t => t.toFixed(0)).join(' ')})`);
await browser.close();

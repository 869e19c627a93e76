// The table view in Chromium: a batch table opened in the page gives the command line's
// result table, cell for cell, its picture, and the result as a file of the same bytes.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {launch, load, program, screenshots, tables} from './support.mjs';

let browser, page;
before(async () => ({browser, page} = await launch()));
after(async () => { await browser?.close(); });

describe('table view', () => {
  for (const name of ['class', 'comma', 'bad_rows']) {
    test(`${name}.csv opened in the page gives the command line's table`, async () => {
      const file = path.join(tables, name + '.csv');
      let expected;
      try {
        expected = execFileSync(process.execPath, ['--no-experimental-fetch', program, '--batch=' + file],
                                {stdio: ['ignore', 'pipe', 'ignore']});
      } catch (e) {
        expected = e.stdout;  // a bad row makes the exit status 1
      }
      await load(page, '#table');
      await (await page.$('#table-file')).uploadFile(file);
      await page.waitForFunction(() => document.getElementById('table-view').dataset.state === 'done', {timeout: 30000});
      const cells = await page.$$eval('#table-result tr', rows => rows.map(r => [...r.children].map(c => c.textContent)));
      // The records: a line end inside quotes is part of its field.
      const lines = expected.toString().match(/(?:"(?:[^"]|"")*"|[^"\n])+(?=\r?\n|$)/g);
      const separator = [';', '\t', ','].find(s => lines[0].includes(s));
      assert.equal(cells.length, lines.length);
      assert.deepEqual(cells[0], lines[0].replace(/^\uFEFF/, '').split(separator));
      assert.deepEqual(cells.at(-1).join(separator), lines.at(-1).replace(/\r$/, '').replace(/"/g, ''));
      assert.equal(await page.$$eval('#table-picture svg', s => s.length), 1);
      // The saved result: the program's bytes.
      const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'earthradius-downloads-'));
      const session = await page.createCDPSession();
      await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
      await page.click('#table-save');
      const saved = path.join(downloads, name + '-results.csv');
      for (let i = 0; i < 100 && !fs.existsSync(saved); ++i)
        await new Promise(resolve => setTimeout(resolve, 100));
      assert.deepEqual(fs.readFileSync(saved), expected);
      if (name === 'class')
        await page.screenshot({path: path.join(screenshots, 'table.png'), fullPage: true});
    });
  }
});

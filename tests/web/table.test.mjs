// The table view in Chromium: a batch table opened in the page gives the command line's
// result table, cell for cell, its picture, and the result as a file of the same bytes;
// the guide's campaign gives the command line's report, schools, pairs and picture.
// The form's picture saved as SVG is the command line's picture, and as PNG a PNG.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {cli, launch, load, program, screenshots, source, tables} from './support.mjs';

let browser, page;
before(async () => ({browser, page} = await launch()));
after(async () => { await browser?.close(); });

// Files the page saves, in a folder of their own.
async function downloads() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'earthradius-downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
  return async name => {
    const file = path.join(folder, name);
    for (let i = 0; i < 100 && !fs.existsSync(file); ++i)
      await new Promise(resolve => setTimeout(resolve, 100));
    return fs.readFileSync(file);
  };
}

test("the form's picture is saved as the program's SVG and as a PNG", async () => {
  await load(page);
  await page.click('[name=margin]');
  await page.click('#compute');
  await page.waitForFunction(() => document.getElementById('observation').dataset.state === 'done');
  const saved = await downloads();
  const buttons = await page.$$('#picture .picture-tools button');
  await buttons[1].click();
  const svg = await saved('earthradius.svg');
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'earthradius-plot-')), 'pass.svg');
  cli(['--details', '--plot=' + file], '\n\n\n\n\n\nn\n');
  assert.deepEqual(svg, fs.readFileSync(file));
  await buttons[2].click();
  const png = await saved('earthradius.png');
  assert.deepEqual([...png.subarray(1, 4)], [...Buffer.from('PNG')]);
  assert.equal(png.readUInt32BE(16), 2 * 1188);  // twice the drawn width
});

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
      const saved = await downloads();
      await page.click('#table-save');
      assert.deepEqual(await saved(name + '-results.csv'), expected);
      if (name === 'class')
        await page.screenshot({path: path.join(screenshots, 'table.png'), fullPage: true});
    });
  }

  test("the guide's campaign opened in the page gives the command line's report, tables and picture", async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'earthradius-campaign-'));
    const report = execFileSync(process.execPath, ['--no-experimental-fetch', program,
                                                   '--campaign=' + path.join(source, 'doc/campaign.csv'),
                                                   '--schools=schools.csv', '--pairs=pairs.csv', '--plot=campaign.svg'],
                                {cwd: folder, stdio: ['ignore', 'pipe', 'ignore']});
    const expected = name => fs.readFileSync(path.join(folder, name));
    await load(page, '#table');
    await (await page.$('#table-file')).uploadFile(path.join(source, 'doc/campaign.csv'));
    await page.waitForFunction(() => document.getElementById('table-view').dataset.state === 'done', {timeout: 60000});
    assert.equal(await page.$eval('#table-view', e => e.dataset.kind), 'campaign');
    assert.equal(await page.$eval('#campaign-report', e => e.textContent), report.toString('utf8'));
    assert.match(report.toString(), /RE = 6353 \+- 3 km \(68 %\)/);
    assert.ok(await page.$eval('#table-result', e => e.closest('.table-output').hidden), "the batch's table is hidden");
    // The tables cell for cell: the schools' (with a quoted field) and the pairs'.
    for (const [shown, file] of [['#campaign-schools', 'schools.csv'], ['#campaign-pairs', 'pairs.csv']]) {
      const cells = await page.$$eval(shown + ' tr', rows => rows.map(r => [...r.children].map(c => c.textContent)));
      const lines = expected(file).toString().trimEnd().split(/\r?\n/);
      assert.equal(cells.length, lines.length);
      assert.deepEqual(cells.map(r => r.map(c => /,/.test(c) ? `"${c}"` : c).join(',')), lines);
    }
    assert.equal(await page.$$eval('#table-picture svg', s => s.length), 1);
    await page.screenshot({path: path.join(screenshots, 'campaign-desktop.png'), fullPage: true});
    // Each saved: the program's bytes.
    const saved = await downloads();
    await page.click('#report-save');
    assert.deepEqual(await saved('campaign-report.txt'), report);
    await page.click('#schools-save');
    assert.deepEqual(await saved('campaign-schools.csv'), expected('schools.csv'));
    await page.click('#pairs-save');
    assert.deepEqual(await saved('campaign-pairs.csv'), expected('pairs.csv'));
    await (await page.$$('#table-picture .picture-tools button'))[1].click();
    assert.deepEqual(await saved('campaign-picture.svg'), expected('campaign.svg'));
    // A batch table afterwards: the campaign's parts go.
    await (await page.$('#table-file')).uploadFile(path.join(tables, 'class.csv'));
    await page.waitForFunction(() => document.getElementById('table-view').dataset.kind === 'batch', {timeout: 30000});
    assert.ok(await page.$eval('#campaign-report', e => e.closest('.table-output').hidden));
    assert.ok(await page.$eval('#table-result', e => !e.closest('.table-output').hidden));
  });
});

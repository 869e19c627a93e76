// The terminal view in Chromium: every golden transcript typed into it, its text against
// the .out file's; the pictures --plot draws shown below it.
//
// The page is a code page 437 terminal: the .out files' OEM bytes are its letters, and a
// .in line is typed as the characters its bytes are in code page 437, so the program gets
// the file's bytes. CR LF is a line end; the bell shows as nothing (the screen flashes).
// Lines typed are not part of the program's output: they are compared on their own.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {launch, pageUrl, read, screenshots, shown, transcripts, typedText} from './support.mjs';

const names = fs.readdirSync(transcripts).filter(f => f.endsWith('.in')).map(f => f.slice(0, -3)).sort();

let browser, page;
before(async () => ({browser, page} = await launch()));
after(async () => { await browser?.close(); });

// A fresh page each time, as opened anew.
async function load(hash = '') {
  await page.goto('about:blank');
  await page.goto(pageUrl + hash);
}

describe('terminal view', () => {
  const state = () => page.$eval('#screen', e => e.dataset.state);
  const waitFor = states => page.waitForFunction(
      s => s.includes(document.getElementById('screen').dataset.state), {timeout: 20000}, states);

  for (const name of names) {
    test(`${name} typed at the terminal shows ${name}.out`, async () => {
      const input = read(name, '.in');
      const args = (read(name, '.args')?.toString() ?? '').split('\n').filter(a => a);
      await load('#terminal');
      await page.$eval('#terminal-options', (e, value) => { e.value = value; }, args.join(' '));
      await page.click('#terminal-start');
      // Each line when the program waits for one; an unfinished last line, then the end of
      // the input, each by Ctrl+D, as at a terminal.
      const lines = [];
      let at = 0;
      for (let lf; (lf = input.indexOf(10, at)) >= 0; at = lf + 1)
        lines.push({text: typedText(input.subarray(at, lf)), end: 'Enter'});
      if (at < input.length)
        lines.push({text: typedText(input.subarray(at)), end: 'ControlD'});
      lines.push({text: '', end: 'ControlD'});
      const typed = [];
      const reads = () => page.$eval('#screen', e => Number(e.dataset.reads));
      for (const line of lines) {
        if (await waitFor(['reading', 'ended']) && await state() === 'ended')
          break;
        const before = await reads();
        await page.focus('#line');
        if (line.text)
          await page.keyboard.type(line.text);
        if (line.end === 'Enter') {
          await page.keyboard.press('Enter');
          typed.push(line.text + '\n');
        } else {
          await page.keyboard.down('Control');
          await page.keyboard.press('KeyD');
          await page.keyboard.up('Control');
          typed.push(line.text);
        }
        // The program has read the line when it reads again or has ended.
        await page.waitForFunction(n => {
          const screen = document.getElementById('screen');
          return screen.dataset.state === 'ended' || Number(screen.dataset.reads) > n;
        }, {timeout: 20000}, before);
      }
      await waitFor(['ended']);
      const screen = await page.evaluate(() => window.earthradiusScreen());
      assert.equal(screen.out, shown(read(name, '.out')));
      assert.equal(screen.err, shown(read(name, '.err') ?? Buffer.alloc(0)));
      assert.equal(screen.bells, [...read(name, '.out')].filter(b => b === 7).length);
      assert.equal(screen.typed, typed.join(''));
      assert.equal(await page.$eval('#screen', e => Number(e.dataset.status)),
                   Number(read(name, '.status').toString()));
      if (name === 'answers' || name === 'rejected' || name === 'details_two_solutions')
        await page.screenshot({path: path.join(screenshots, `terminal-${name}.png`), fullPage: true});
    });
  }

  test('the letters are letters', async () => {
    await load('#terminal');
    await waitFor(['reading']);
    const screen = await page.evaluate(() => window.earthradiusScreen());
    assert.match(screen.out, /K\. Brandhorst, Universität Lindwerder, Germany/);
  });

  test('the pictures --plot draws are shown below the terminal', async () => {
    await load('#terminal');
    await page.$eval('#terminal-options', e => { e.value = '--plot=pass%n.svg'; });
    await page.click('#terminal-start');
    for (const answer of ['', '', '', '', '', '', 'y', '', '', '', '', '', '', 'n']) {
      await waitFor(['reading', 'ended']);
      const before = await page.$eval('#screen', e => Number(e.dataset.reads));
      await page.focus('#line');
      await page.keyboard.type(answer);
      await page.keyboard.press('Enter');
      await page.waitForFunction(n => document.getElementById('screen').dataset.state === 'ended' ||
                                      Number(document.getElementById('screen').dataset.reads) > n, {timeout: 20000}, before);
    }
    await waitFor(['ended']);
    assert.deepEqual(await page.$$eval('#terminal-pictures h2', hs => hs.map(h => h.textContent)), ['pass1.svg', 'pass2.svg']);
    assert.equal(await page.$$eval('#terminal-pictures svg', s => s.length), 2);
  });
});

// The page (build/wasm/web) in Debian's Chromium, driven by puppeteer-core: every golden
// transcript typed into the terminal view, its text against the .out file's, and the
// form with its result and error margin. Screenshots go to the build folder.
//
// The page is a code page 437 terminal: the .out files' OEM bytes are its letters, and a
// .in line is typed as the characters its bytes are in code page 437, so the program gets
// the file's bytes. CR LF is a line end; the bell shows as nothing (the screen flashes).
// Lines typed are not part of the program's output: they are compared on their own.
//
// EARTHRADIUS_PAGE: the folder of the built page (build/wasm/web); SCREENSHOTS: where the
// pictures go (build/wasm/screenshots); CHROMIUM: the browser (/usr/bin/chromium).
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, '../..');
const pageDir = process.env.EARTHRADIUS_PAGE || path.join(source, 'build/wasm/web');
const screenshots = process.env.SCREENSHOTS || path.join(source, 'build/wasm/screenshots');
const transcripts = path.join(source, 'tests/main/transcripts');
const pageUrl = pathToFileURL(path.join(pageDir, 'index.html')).href;

// Code page 437's characters as the console shows them, 0 as U+2400 (the page's choice
// for the blank that byte 0 shows as). Written out here apart from the page's own table.
const cp437 = Array.from(
    '\u2400☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼' +
    ' !"#$%&\'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂' +
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐' +
    '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0');
assert.equal(cp437.length, 256);

// The text a console shows for the program's bytes: CR LF as a line end, no bell.
function shown(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; ++i) {
    const b = bytes[i];
    if (b === 13 && bytes[i + 1] === 10)
      continue;
    text += b === 10 ? '\n' : b === 7 ? '' : cp437[b];
  }
  return text;
}

function typedText(bytes) {
  return Array.from(bytes, b => cp437[b]).join('');
}

function read(name, extension) {
  const file = path.join(transcripts, name + extension);
  return fs.existsSync(file) ? fs.readFileSync(file) : null;
}

const names = fs.readdirSync(transcripts).filter(f => f.endsWith('.in')).map(f => f.slice(0, -3)).sort();

let browser;
let page;

before(async () => {
  assert.ok(fs.existsSync(path.join(pageDir, 'index.html')), `no page in ${pageDir}: build the wasm preset first`);
  fs.mkdirSync(screenshots, {recursive: true});
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'earthradius-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0)
    args.push('--no-sandbox');
  browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args});
  page = await browser.newPage();
  await page.setViewport({width: 1200, height: 900});
  page.on('pageerror', error => { throw error; });
  // Nothing outside the page's folder is ever asked for.
  await page.setRequestInterception(true);
  page.on('request', request => {
    const url = request.url();
    if (url.startsWith(pathToFileURL(pageDir).href + '/') || url.startsWith('data:'))
      request.continue();
    else
      request.abort();
  });
});

after(async () => {
  await browser?.close();
});

// A fresh page each time, as opened anew.
async function load(hash = '') {
  await page.goto('about:blank');
  await page.goto(pageUrl + hash);
}

const formDone = () => page.waitForFunction(() => document.getElementById('observation').dataset.state === 'done',
                                             {timeout: 20000});

describe('form view', () => {
  test('the defaults give the result, the details and the error margin in under 2 s', async () => {
    const started = Date.now();
    await load();
    await formDone();
    const toFirstResult = Date.now() - started;
    const result = await page.$eval('#result', e => e.textContent);
    const details = await page.$eval('#details', e => e.textContent);
    const margin = await page.$eval('#margin', e => e.textContent);
    const ms = Number(await page.$eval('#observation', e => e.dataset.ms));
    assert.equal(result, 'RE = 6385.4 km');
    assert.match(details, /^ site 1: one triangle\n {3}latitude 51\.41 deg N/);
    assert.match(details, / RE = 6385\.4 km, circumference 2 pi RE = 40120\.5 km/);
    assert.match(margin, /^ uncertainty: angles \+-0\.1 deg, distance \+-1 %, \d+ samples, seed 1\n {3}median RE = 63\d\d\.\d km/);
    assert.ok(ms < 2000, `the defaults with their error margin took ${ms} ms`);
    await page.screenshot({path: path.join(screenshots, 'form.png'), fullPage: true});
    console.log(`first result ${toFirstResult} ms after the page was asked for; the run ${ms} ms; ` +
                `page ${fs.readdirSync(pageDir).reduce((n, f) => n + fs.statSync(path.join(pageDir, f)).size, 0)} bytes`);
  });

  // The values of golden transcripts typed into the fields: the same result line.
  for (const name of ['two_solutions', 'comma_defaults', 'no_solution_pole']) {
    test(`the answers of ${name} give its result`, async () => {
      const answers = read(name, '.in').toString('latin1').split('\n').slice(0, 6);
      const expected = shown(read(name, '.out'));
      await load();
      await formDone();
      const fields = ['azimuth1', 'altitude1', 'azimuth2', 'altitude2', 'distance', 'declination'];
      for (let i = 0; i < fields.length; ++i) {
        const input = await page.$(`input[name=${fields[i]}]`);
        await input.click({clickCount: 3});
        await page.keyboard.press('Backspace');
        await input.type(answers[i]);
      }
      await page.click('input[name=margin]');
      await page.evaluate(() => { document.getElementById('observation').dataset.state = ''; });
      await page.click('#compute');
      await formDone();
      const result = await page.$eval('#result', e => e.textContent);
      // What the first pass writes after its last question, up to the once-more question,
      // without blank lines and the underline.
      const pass = expected.split(' declination of the sun in deg = ')[1].replace(/^ \([^)]*\) /, '');
      const lines = pass.slice(0, pass.indexOf('\n once more')).split('\n').map(l => l.trim())
                        .filter(l => l && !/^=+$/.test(l)).map(l => l.replace(/^Result: /, ''));
      assert.equal(result, lines.join('\n'));
      if (name === 'two_solutions')
        await page.screenshot({path: path.join(screenshots, 'form-two-solutions.png'), fullPage: true});
    });
  }

  test('a value that is not a number is named and marked', async () => {
    await load();
    await formDone();
    const input = await page.$('input[name=altitude2]');
    await input.click({clickCount: 3});
    await input.type('4x');
    await page.evaluate(() => { document.getElementById('observation').dataset.state = ''; });
    await page.click('#compute');
    await formDone();
    assert.equal(await page.$eval('#result', e => e.textContent), 'the altitude 2 is not a number');
    assert.equal(await page.$eval('input[name=altitude2]', e => e.getAttribute('aria-invalid')), 'true');
  });

  // date_default's first question for the declination offers the date's as its default:
  // the form with that date gives what the form with that declination typed gives.
  test('a date gives the result of the declination date_default offers', async () => {
    const offered = shown(read('date_default', '.out')).match(/ declination of the sun in deg = {2}\(([^)]*)\)/)[1];
    const date = read('date_default', '.args').toString().trim().replace('--date=', '');
    const compute = async () => {
      await page.evaluate(() => { document.getElementById('observation').dataset.state = ''; });
      await page.click('#compute');
      await formDone();
      return page.$eval('#result', e => e.textContent);
    };
    await load();
    await formDone();
    const declination = await page.$('input[name=declination]');
    await declination.click({clickCount: 3});
    await declination.type(offered);
    const typed = await compute();
    await page.type('input[name=date]', date);
    assert.ok(await page.$eval('input[name=declination]', e => e.disabled));
    assert.equal(await compute(), typed);
    assert.notEqual(typed, 'RE = 6385.4 km');
  });
});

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
});

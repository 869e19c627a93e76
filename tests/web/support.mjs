// What the page's browser tests share: the page's folder, Debian's Chromium driven by
// puppeteer-core, code page 437 as the console shows it, and the program itself on the
// command line (the node build) for the answers a page must match.
//
// EARTHRADIUS_PAGE: the folder of the built page (build/wasm/web); EARTHRADIUS_NODE: the
// program for node (build/wasm/earthradius.js); SCREENSHOTS: where the pictures go
// (build/wasm/screenshots); CHROMIUM: the browser (/usr/bin/chromium).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const source = path.resolve(here, '../..');
export const pageDir = process.env.EARTHRADIUS_PAGE || path.join(source, 'build/wasm/web');
export const program = process.env.EARTHRADIUS_NODE || path.join(source, 'build/wasm/earthradius.js');
export const screenshots = process.env.SCREENSHOTS || path.join(source, 'build/wasm/screenshots');
export const transcripts = path.join(source, 'tests/main/transcripts');
export const tables = path.join(source, 'tests/Batch/tables');
export const pageUrl = pathToFileURL(path.join(pageDir, 'index.html')).href;

export const desktop = {width: 1280, height: 900};
export const phone = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

// Code page 437's characters as the console shows them, 0 as U+2400 (the page's choice
// for the blank that byte 0 shows as). Written out here apart from the page's own table.
export const cp437 = Array.from(
    '\u2400☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼' +
    ' !"#$%&\'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂' +
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐' +
    '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0');
assert.equal(cp437.length, 256);

// The text a console shows for the program's bytes: CR LF as a line end, no bell.
export function shown(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; ++i) {
    const b = bytes[i];
    if (b === 13 && bytes[i + 1] === 10)
      continue;
    text += b === 10 ? '\n' : b === 7 ? '' : cp437[b];
  }
  return text;
}

export function typedText(bytes) {
  return Array.from(bytes, b => cp437[b]).join('');
}

export function read(name, extension, folder = transcripts) {
  const file = path.join(folder, name + extension);
  return fs.existsSync(file) ? fs.readFileSync(file) : null;
}

// The program on the command line (under node): its standard output as shown.
export function cli(args, input) {
  return shown(execFileSync(process.execPath, ['--no-experimental-fetch', program, ...args],
                            {input, maxBuffer: 1 << 26}));
}

// What the program writes to standard error for these options (a usage error).
export function cliError(args) {
  try {
    execFileSync(process.execPath, ['--no-experimental-fetch', program, ...args],
                 {input: '', stdio: ['pipe', 'pipe', 'pipe']});
  } catch (e) {
    return e.stderr.toString();
  }
  return '';
}

// Chromium with a page that may ask for nothing outside the page's folder (and blob:
// and data: addresses it makes itself).
export async function launch(viewport = desktop) {
  assert.ok(fs.existsSync(path.join(pageDir, 'index.html')), `no page in ${pageDir}: build the wasm preset first`);
  fs.mkdirSync(screenshots, {recursive: true});
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'earthradius-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0)
    args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args});
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', error => { throw error; });
  await page.setRequestInterception(true);
  page.on('request', request => {
    const url = request.url();
    if (url.startsWith(pathToFileURL(pageDir).href + '/') || /^(data|blob):/.test(url))
      request.continue();
    else
      request.abort();
  });
  return {browser, page};
}

// The page opened anew, without the values an earlier test left in its storage.
export async function load(page, suffix = '') {
  await page.goto(pageUrl);
  await page.evaluate(() => localStorage.clear());
  await page.goto('about:blank');
  await page.goto(pageUrl + suffix);
  await formDone(page);
}

export const formDone = page => page.waitForFunction(
    () => document.getElementById('observation').dataset.state === 'done', {timeout: 30000});
export const marginDone = page => page.waitForFunction(
    () => document.body.dataset.margin === 'done', {timeout: 120000});

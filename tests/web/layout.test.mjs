// The page's layout in Chromium at a desktop's 1280 x 900 and a phone's 390 x 844 and
// 360 px: nothing scrolls sideways, the pictures' text (the campaign's too) at least 12
// px, the terminal's 80 columns unwrapped in a box that scrolls itself, controls large
// enough for a finger, the form usable by keyboard alone, and no violation axe-core
// finds. Screenshots of each view go to the build folder.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import path from 'node:path';
import {desktop, formDone, launch, load, marginDone, phone, screenshots, source, tables} from './support.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

let browser, page;
before(async () => ({browser, page} = await launch(phone)));
after(async () => { await browser?.close(); });

const sideways = () => page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);

// The form's shown controls that reach past the right edge of the box they stand in.
const outsideTheirBox = () => page.$$eval('#observation fieldset input, #observation fieldset select', controls =>
  controls.filter(c => c.offsetParent !== null)
    .filter(c => c.getBoundingClientRect().right > c.closest('fieldset').getBoundingClientRect().right + 0.5)
    .map(c => c.name || c.getAttribute('aria-label')));

// The smallest text of the pictures shown, in CSS pixels on the screen.
const smallestText = selector => page.$$eval(selector + ' svg', svgs => Math.min(...svgs.flatMap(svg => {
  const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
  return [...svg.querySelectorAll('text')].map(t => parseFloat(getComputedStyle(t).fontSize) * scale);
})));

async function axe() {
  await page.addScriptTag({path: axePath});
  const result = await page.evaluate(() => window.axe.run(document, {resultTypes: ['violations']}));
  return result.violations.map(v => `${v.id}: ${v.help} (${v.nodes.map(n => n.target.join(' ')).join(', ')})`);
}

async function openTable(file = path.join(tables, 'class.csv')) {
  await page.click('#tab-table');
  await page.evaluate(() => { document.getElementById('table-view').dataset.state = ''; });
  const input = await page.$('#table-file');
  await input.uploadFile(file);
  await page.waitForFunction(() => document.getElementById('table-view').dataset.state === 'done', {timeout: 60000});
}

const campaign = path.join(source, 'doc/campaign.csv');

async function openTerminal() {
  await page.click('#tab-terminal');
  await page.waitForFunction(() => document.getElementById('screen').dataset.state === 'reading', {timeout: 20000});
}

describe('layout', () => {
  for (const [name, viewport] of [['phone', phone], ['narrow', {...phone, width: 360}], ['desktop', desktop]]) {
    test(`at ${viewport.width} px nothing scrolls sideways and the picture's text is 12 px at least`, async () => {
      await page.setViewport(viewport);
      await load(page);
      await page.click('input[name="way-height"][value="stick"]');
      await page.click('input[name="way-time"][value="instants"]');
      await page.click('input[name="way-direction"][value="shadow"]');
      await page.click('[name=refraction]');
      assert.equal(await sideways(), 0, 'the form scrolls sideways');
      assert.deepEqual(await outsideTheirBox(), [], 'controls reach past their box');
      await marginDone(page);
      assert.ok(await smallestText('#picture') >= 12, `picture text ${await smallestText('#picture')} px`);
      await page.screenshot({path: path.join(screenshots, `form-stick-instants-${name}.png`), fullPage: true});
      await openTerminal();
      assert.equal(await sideways(), 0, 'the terminal scrolls sideways');
      // Each of the program's lines is one line on the screen: nothing wraps.
      const [visual, written] = await page.evaluate(() => {
        const range = document.createRange();
        range.selectNodeContents(document.getElementById('scrollback'));
        const tops = new Set([...range.getClientRects()].map(r => Math.round(r.top)));
        return [tops.size, document.getElementById('scrollback').textContent.split('\n').length];
      });
      assert.equal(visual, written);
      if (viewport.width < 400)
        assert.ok(await page.$eval('#screen', e => e.scrollWidth > e.clientWidth), 'the screen scrolls itself');
      await page.screenshot({path: path.join(screenshots, `terminal-${name}.png`)});
      await openTable();
      assert.equal(await sideways(), 0, 'the table scrolls sideways');
      assert.ok(await smallestText('#table-picture') >= 12);
      await page.screenshot({path: path.join(screenshots, `table-${name}.png`), fullPage: true});
      await openTable(campaign);
      assert.equal(await sideways(), 0, 'the campaign scrolls sideways');
      assert.ok(await smallestText('#table-picture') >= 12, `campaign text ${await smallestText('#table-picture')} px`);
      await page.screenshot({path: path.join(screenshots, `campaign-${name}.png`), fullPage: true});
    });
  }

  test('on a phone every control is 44 px high at least', async () => {
    await page.setViewport(phone);
    await load(page);
    await page.click('[name=refraction]');
    const small = await page.$$eval('button, input:not([type=radio]):not([type=checkbox]), label.choice, label.check',
        es => es.filter(e => e.offsetParent !== null && e.getBoundingClientRect().height < 44)
                .map(e => e.name || e.id || e.textContent.trim()));
    assert.deepEqual(small, []);
  });

  test('the form is filled and computed by keyboard alone', async () => {
    await page.setViewport(desktop);
    await load(page);
    await page.focus('input[name="way-direction"]:checked');
    await page.keyboard.press('ArrowDown');  // the sun's compass bearing
    assert.ok(await page.$eval('input[name="way-direction"][value="bearing"]', e => e.checked));
    let reached = false;
    for (let i = 0; i < 40 && !reached; ++i) {
      await page.keyboard.press('Tab');
      reached = await page.evaluate(() => document.activeElement.name === 'bearing1');
    }
    assert.ok(reached, 'the bearing at site 1 is reached by Tab');
    await page.keyboard.type('187.2');
    for (let i = 0; i < 40 && !(await page.evaluate(() => document.activeElement.id === 'compute')); ++i)
      await page.keyboard.press('Tab');
    await page.evaluate(() => { document.getElementById('observation').dataset.state = ''; });
    await page.keyboard.press('Enter');
    await formDone(page);
    assert.match(await page.$eval('#dialogue', e => e.textContent), /compass bearing of the sun in deg/);
  });

  test('the picture opens at full size and zooms', async () => {
    await page.setViewport(phone);
    await load(page);
    await page.click('#picture .picture-frame');
    assert.ok(await page.$eval('#picture-dialog', d => d.open));
    await page.click('#picture-dialog .zoom-in');
    assert.equal(await page.$eval('#picture-dialog .zoom-level', e => e.textContent), '150 %');
    assert.ok(await smallestText('#picture-dialog') >= 18);
    await page.screenshot({path: path.join(screenshots, 'picture-zoomed-phone.png')});
    await page.click('#picture-close');
  });

  for (const [name, viewport] of [['phone', phone], ['desktop', desktop]]) {
    test(`axe-core finds no violation on the ${name} (form, terminal, table)`, async () => {
      await page.setViewport(viewport);
      await load(page);
      await marginDone(page);
      assert.deepEqual(await axe(), []);
      // The fields of the other ways, and a refused value beside its field.
      await page.click('input[name="way-height"][value="stick"]');
      await page.click('input[name="way-time"][value="instants"]');
      await page.click('input[name="way-direction"][value="shadow"]');
      await page.click('[name=refraction]');
      await page.$eval('[name=shadow1]', e => { e.value = '9x'; });
      await page.click('#compute');
      await page.waitForFunction(() => document.getElementById('e-shadow1').textContent !== '');
      assert.deepEqual(await axe(), []);
      await openTerminal();
      assert.deepEqual(await axe(), []);
      await openTable();
      assert.deepEqual(await axe(), []);
      await openTable(campaign);
      assert.deepEqual(await axe(), []);
    });
  }
});

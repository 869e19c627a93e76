// The form view in Chromium: every way of measuring filled in with the guide's examples
// (the golden transcripts' values), each against the program's own answer on the command
// line for the same values; the error margin's fields with commas and whole numbers; a
// refused value named beside its field; the values kept and carried by the address; the
// approximate latitudes where the result has two triangles; the compass from the
// device's orientation sensor.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {cli, cliError, formDone, launch, load, marginDone, read, screenshots, shown} from './support.mjs';

let browser, page;
before(async () => ({browser, page} = await launch()));
after(async () => { await browser?.close(); });

// What the program wrote after the last question of its first pass, up to the
// once-more question: the result, the details and the error margin.
function passOf(text) {
  const end = text.indexOf(' once more (y/n) ?');
  const prompt = text.lastIndexOf(' =  (', end);
  return text.slice(text.indexOf(') ', prompt) + 2, end).replace(/\s+$/, '');
}

// The form's values for a transcript: its options as the ways and fields, its answers
// in the order the form asks them.
async function formOf(name) {
  const args = (read(name, '.args')?.toString() ?? '').split('\n').filter(a => a);
  const filling = {ways: {direction: 'azimuth', height: 'altitude', time: 'declination'}, values: {}, details: false,
                margin: null};
  for (const a of args) {
    const [option, value] = a.split(/=(.*)/);
    if (option === '--times')
      filling.ways.time = 'instants';
    else if (option === '--compass')
      filling.ways.direction = 'bearing';
    else if (option === '--stick')
      Object.assign(filling.ways, {direction: 'shadow', height: 'stick'}), filling.values.stick = value;
    else if (option === '--details')
      filling.details = true;
    else if (option === '--latitudes')
      [filling.values.latitude1, filling.values.latitude2] = value.split(',');
    else if (option === '--uncertainty')
      filling.margin = Object.fromEntries(value.split(',').map(i => i.split(':')));
    else if (option === '--date' && !args.includes('--times'))
      filling.ways.time = 'date', filling.values.date = value;
  }
  const answers = read(name, '.in').toString('latin1').split('\n');
  // A date offers the declination's default: the date's way where that was kept.
  const dated = filling.ways.time === 'date';
  const names = await page.evaluate(c => [...questions(c).map(q => fieldName(q.field, q.site)),
                                          ...(c.time === 'instants' ? [] : ['declination'])], filling.ways);
  names.forEach((n, i) => { filling.values[n] = answers[i]; });
  if (dated && filling.values.declination !== '')
    filling.ways.time = 'declination';
  return {args, filling};
}

async function setField(name, text) {
  await page.$eval(`[name="${name}"]`, (e, t) => { e.value = t; }, text);
}

async function fill(filling) {
  for (const [group, way] of Object.entries(filling.ways))
    await page.click(`input[name="way-${group}"][value="${way}"]`);
  for (const [name, text] of Object.entries(filling.values))
    await setField(name, text);
  if (await page.$eval('[name=details]', e => e.checked) !== filling.details)
    await page.click('[name=details]');
  if (await page.$eval('[name=margin]', e => e.checked) !== !!filling.margin)
    await page.click('[name=margin]');
  if (filling.margin) {
    for (const key of await page.$$eval('.margin-field:not([hidden])', es => es.map(e => e.dataset.margin))) {
      const [name, percent] = key.split('-');
      const size = filling.margin[name];
      await setField('m-' + key, size && size.endsWith('%') === !!percent ? size.replace('%', '') : '0');
    }
    await setField('samples', filling.samples ?? '100000');
  }
}

async function compute() {
  await page.evaluate(() => {
    document.getElementById('observation').dataset.state = '';
    document.body.dataset.margin = '';
  });
  await page.click('#compute');
  await formDone(page);
}

const text = selector => page.$eval(selector, e => e.textContent);

describe('form view', () => {
  test('the defaults give the result and the details at once, the error margin after', async () => {
    const started = Date.now();
    await load(page);
    const first = Date.now() - started;
    assert.equal(await text('#result'), 'RE = 6385.4 km');
    const expected = passOf(cli(['--details'], '\n\n\n\n\n\nn\n'));
    assert.equal(await text('#details'), expected.slice(expected.indexOf(' site 1:')));
    await marginDone(page);
    const margin = await text('#margin');
    assert.match(margin, /^ uncertainty, one standard deviation each: azimuth \+-0\.5 deg,\n {3}altitude \+-0\.2 deg, declination \+-0\.01 deg, distance \+-1 %, 100000 samples,/);
    await page.screenshot({path: path.join(screenshots, 'form.png'), fullPage: true});
    console.log(`first result ${first} ms after the page was asked for (the page's own count: ` +
                `${await page.evaluate(() => document.body.dataset.firstResult)} ms); 100000 samples in the ` +
                `Worker ${await page.evaluate(() => document.body.dataset.marginMs)} ms`);
  });

  // Each of the guide's examples in the form: the same pass as the command line's.
  for (const name of ['guide_instants', 'guide_stick', 'guide_compass', 'guide_compass_forgotten', 'guide_noon',
                      'guide_two_solutions', 'guide_latitudes', 'guide_uncertainty', 'date_default',
                      'two_solutions', 'comma_defaults', 'no_solution_pole']) {
    test(`${name}'s values in the form give the command line's answer`, async () => {
      await load(page);
      const {args, filling} = await formOf(name);
      await fill(filling);
      await compute();
      const expected = passOf(cli(args, read(name, '.in')));
      const [withoutMargin, margin] = expected.split(/\n\n(?= uncertainty)/);
      assert.equal(passOf(await text('#dialogue')), withoutMargin);
      const re = withoutMargin.match(/RE = [\d.]+ km/);
      assert.equal((await text('#result')).match(/RE = [\d.]+ km/)?.[0], re?.[0]);
      if (filling.margin) {
        await marginDone(page);
        assert.equal(await text('#margin'), margin);
      }
      if (name === 'guide_two_solutions')
        assert.ok(await page.$eval('#latitudes', e => !e.hidden), 'the approximate latitudes are offered');
      if (name === 'guide_stick' || name === 'guide_uncertainty')
        await page.screenshot({path: path.join(screenshots, `form-${name}.png`), fullPage: true});
    });
  }

  test('the error margin takes decimal commas and whole numbers, the shadow its own size', async () => {
    await load(page);
    await fill({ways: {direction: 'azimuth', height: 'altitude', time: 'declination'}, values: {}, details: false,
                margin: {}});
    await setField('m-azimuth', '1');
    await setField('m-altitude', '0,5');
    await setField('m-declination', '0');
    await setField('m-distance-percent', '1');
    await setField('samples', '2000');
    await compute();
    await marginDone(page);
    const answers = '\n\n\n\n\n\nn\n';
    assert.equal(await text('#margin'), passOf(cli(['--uncertainty=azimuth:1,altitude:0.5,declination:0,distance:1%',
                                                    '--samples=2000'], answers)).split(/\n\n(?= uncertainty)/)[1]);
    await page.click('input[name="way-height"][value="stick"]');
    assert.equal(await page.$eval('[name="m-altitude-percent"]', e => e.value), '1');
    assert.ok(await page.$eval('[data-margin="altitude"]', e => e.hidden));
    await compute();
    await marginDone(page);
    assert.match(await text('#margin'), /shadow|length/);
    assert.equal(await text('#margin'), passOf(cli(['--stick=100', '--uncertainty=azimuth:1,altitude:1%,declination:0,distance:1%',
                                                    '--samples=2000'], answers)).split(/\n\n(?= uncertainty)/)[1]);
  });

  test('the page answers while the error margin is sampled', async () => {
    await load(page);
    await setField('samples', '2000000');
    await compute();
    await page.waitForFunction(() => document.body.dataset.margin === 'running', {timeout: 30000});
    await setField('altitude1', '40');
    await compute();
    // The new values' sampling starts once their result is painted.
    await page.waitForFunction(() => document.body.dataset.margin === 'running', {timeout: 30000});
    const expected = passOf(cli([], '\n40\n\n\n\n\nn\n'));
    assert.equal(await text('#result'), expected.match(/RE = [\d.]+ km/)[0]);
  });

  test('the approximate latitudes take a decimal comma', async () => {
    await load(page);
    const {args, filling} = await formOf('guide_latitudes');
    await fill({...filling, values: {...filling.values, latitude1: '53,5', latitude2: '41,9'}});
    await compute();
    assert.equal(passOf(await text('#dialogue')), passOf(cli(args, read('guide_latitudes', '.in'))));
    assert.match(await text('#result'), /\(second triangle\)/);
  });

  test("refraction, with decimal commas, gives the command line's answer, and the address carries it", async () => {
    await load(page);
    assert.ok(await page.$eval('[name=pressure]', e => e.closest('.field').hidden), 'off by default');
    const {args, filling} = await formOf('guide_uncertainty');
    await fill(filling);
    await page.click('[name=refraction]');
    assert.equal(await page.$eval('[name=pressure]', e => e.value), '1010');
    assert.equal(await page.$eval('[name=temperature]', e => e.value), '10');
    await setField('pressure', '1013,5');
    await setField('temperature', '-2,5');
    await compute();
    const input = read('guide_uncertainty', '.in');
    const expected = passOf(cli([...args, '--refraction=1013.5,-2.5'], input));
    const [withoutMargin, margin] = expected.split(/\n\n(?= uncertainty)/);
    assert.notEqual(withoutMargin, passOf(cli(args, input)).split(/\n\n(?= uncertainty)/)[0]);
    assert.equal(passOf(await text('#dialogue')), withoutMargin);
    assert.equal((await text('#result')).match(/RE = [\d.]+ km/)?.[0], withoutMargin.match(/RE = [\d.]+ km/)[0]);
    await marginDone(page);
    assert.equal(await text('#margin'), margin);
    await page.screenshot({path: path.join(screenshots, 'form-refraction-desktop.png'), fullPage: true});
    await page.click('#share');
    const address = await page.$eval('#address', e => e.value);
    assert.match(address, /refraction=1&pressure=1013%2C5&temperature=-2%2C5/);
    await page.goto('about:blank');
    await page.goto(address.replace('1013%2C5', '990'));
    await formDone(page);
    assert.ok(await page.$eval('[name=refraction]', e => e.checked));
    assert.equal(await page.$eval('[name=temperature]', e => e.value), '-2,5');
    assert.equal(passOf(await text('#dialogue')),
                 passOf(cli([...args, '--refraction=990,-2.5'], input)).split(/\n\n(?= uncertainty)/)[0]);
    // An empty field keeps the program's default.
    await setField('pressure', '');
    await compute();
    assert.equal(passOf(await text('#dialogue')),
                 passOf(cli([...args, '--refraction=1010,-2.5'], input)).split(/\n\n(?= uncertainty)/)[0]);
  });

  test("an instant from the picker in a site's time zone, and Now by the device's clock and zone", async () => {
    await page.emulateTimezone('Asia/Tokyo');
    await load(page);
    await page.click('input[name="way-time"][value="instants"]');
    assert.equal(await page.$eval('[name=zone1]', e => e.value), 'Asia/Tokyo');
    const pick = async (site, zone, local) => {
      await page.select(`[name=zone${site}]`, zone);
      await page.$eval(`#site${site} .picker`, (e, v) => {
        e.value = v;
        e.dispatchEvent(new Event('change', {bubbles: true}));
      }, local);
      return page.$eval(`[name=time${site}]`, e => e.value);
    };
    assert.equal(await pick(1, 'Europe/Rome', '2026-04-22T14:45:00'), '2026-04-22T14:45:00+02:00');
    assert.equal(await pick(2, 'America/Sao_Paulo', '2026-06-21T09:00'), '2026-06-21T09:00:00-03:00');
    assert.equal(await pick(2, 'Europe/London', '2026-12-21T09:00'), '2026-12-21T09:00:00+00:00');
    await page.click('#site1 button.now');
    assert.match(await page.$eval('[name=time1]', e => e.value), /^20\d\d-\d\d-\d\dT\d\d:\d\d:\d\d\+09:00$/);
    assert.equal(await page.$eval('[name=zone1]', e => e.value), 'Asia/Tokyo');
    await page.emulateTimezone();
  });

  test('a refused value says why beside its field', async () => {
    await load(page);
    await setField('altitude2', '4x');
    await compute();
    assert.equal(await text('#result'), "the sun's altitude at site 2 is not a number");
    assert.equal(await page.$eval('[name=altitude2]', e => e.getAttribute('aria-invalid')), 'true');
    assert.match(await text('#e-altitude2'), /not a number: digits with a decimal point or comma/);
    await setField('altitude2', '43');
    await page.click('input[name="way-height"][value="stick"]');
    await setField('stick', '0');
    await compute();
    const usage = cliError(['--stick=0']).split(/\r?\n/)[0].replace(/^earthradius: /, '');
    assert.match(usage, /^--stick: '0'/);
    assert.equal(await text('#e-stick'), usage);
  });

  test('a date shows its declination, not the typed one, and gives its result', async () => {
    const offered = shown(read('date_default', '.out')).match(/ declination of the sun in deg = {2}\(([^)]*)\)/)[1];
    const date = read('date_default', '.args').toString().trim().replace('--date=', '');
    await load(page);
    await setField('declination', offered);
    await compute();
    const typed = await text('#result');
    await page.click('input[name="way-time"][value="date"]');
    await setField('date', date);
    assert.ok(await page.$eval('[name=declination]', e => e.closest('.field').hidden));
    await compute();
    assert.equal(await text('#result'), typed);
    assert.equal(await text('#declination-from-date'),
                 `The sun's declination at that date: ${offered.trim()} deg (the program's ephemeris).`);
    assert.notEqual(typed, 'RE = 6385.4 km');
  });

  test('the values are kept, and the address carries them', async () => {
    await load(page);
    await page.click('input[name="way-height"][value="stick"]');
    await setField('stick', '150');
    await setField('shadow1', '120,5');
    await compute();
    await page.click('#share');
    const address = await page.$eval('#address', e => e.value);
    assert.match(address, /\?.*way-height=stick.*&stick=150/);
    assert.match(address, /shadow1=120%2C5/);
    await page.goto('about:blank');
    await page.goto(address.replace('stick=150', 'stick=200'));
    await formDone(page);
    assert.equal(await page.$eval('[name=stick]', e => e.value), '200');
    assert.equal(await page.$eval('[name=shadow1]', e => e.value), '120,5');
    assert.ok(await page.$eval('input[name="way-height"][value="stick"]', e => e.checked));
    const expected = passOf(cli(['--stick=200', '--details'], '7.2\n120,5\n39.1\n\n2035\n1.13\nn\n'));
    assert.equal(passOf(await text('#dialogue')), expected);
    // Opened again without the address: the last values.
    await page.goto('about:blank');
    await page.goto(address.replace(/\?.*$/, ''));
    await formDone(page);
    assert.equal(await page.$eval('[name=stick]', e => e.value), '200');
  });

  test("the compass button reads the device's heading, with the magnetic declination's warning", async () => {
    await load(page);
    await page.click('input[name="way-direction"][value="bearing"]');
    const shown = () => page.$eval('button.compass[data-for=bearing1]', b => b.offsetParent !== null);
    assert.equal(await shown(), false, 'a device without a compass has no compass button');
    const session = await page.createCDPSession();
    // A heading of 200 degrees: the device turned 160 degrees counter-clockwise from north.
    const alpha = 160 * Math.PI / 180;
    await session.send('Emulation.setSensorOverrideEnabled', {enabled: true, type: 'absolute-orientation'});
    await session.send('Emulation.setSensorOverrideReadings', {type: 'absolute-orientation',
      reading: {quaternion: {x: 0, y: 0, z: Math.sin(alpha / 2), w: Math.cos(alpha / 2)}}});
    await page.click('input[name="way-direction"][value="azimuth"]');
    await page.click('input[name="way-direction"][value="bearing"]');
    await page.waitForFunction(() => document.getElementById('observation').classList.contains('has-compass'),
                               {timeout: 5000});
    assert.equal(await shown(), true);
    await page.click('button.compass[data-for=bearing1]');
    await page.waitForFunction(() => document.getElementById('e-bearing1').textContent !== '', {timeout: 5000});
    assert.equal(await page.$eval('[name=bearing1]', e => e.value), '200.0');
    assert.match(await text('#e-bearing1'), /magnetic north\. Add your place's magnetic declination/);
    await session.send('Emulation.setSensorOverrideEnabled', {enabled: false, type: 'absolute-orientation'});
  });
});

// The form view: the ways of measuring (ways.js) as fields, their values as the
// program's options and answers, the program's lines sorted into the result, the
// details and the error margin (sampled in a Worker, so the page answers meanwhile).
// The values are kept in local storage, and the page's address can carry them.
'use strict';

const form = document.getElementById('observation');
const formState = document.getElementById('form-state');
const STORAGE_KEY = 'earthradius-form';

// ---------------------------------------------------------------------------------------
// The fields, made from the tables.

function element(tag, attributes = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attributes)) {
    if (v === false || v === undefined)
      continue;
    if (k === 'text')
      e.textContent = v;
    else
      e.setAttribute(k, v === true ? '' : v);
  }
  e.append(...children);
  return e;
}

// A field with its label, unit, convention and the place for why a value was refused.
function fieldBlock(field, site) {
  const def = FIELDS[field], name = fieldName(field, site);
  const value = Array.isArray(def.value) ? def.value[site - 1] : def.value;
  const input = element('input', {
    id: 'f-' + name, name, value: value || '', inputmode: def.kind === 'number' ? 'decimal' : false,
    autocomplete: 'off', spellcheck: 'false', 'aria-describedby': `h-${name} e-${name}`,
    placeholder: def.kind === 'instant' ? 'e.g. 2026-04-22T12:30+02:00' : 'the default'});
  const row = element('div', {class: 'row'}, input);
  if (def.kind === 'instant' && site)
    row.append(instantPicker(input, site));
  if (def.compass)
    row.append(element('button', {type: 'button', class: 'compass', 'data-for': name,
                                  text: 'Compass', 'aria-label': `Compass: the bearing at site ${site} from the device's compass`}));
  return element('div', {class: 'field', 'data-field': field},
      element('label', {for: 'f-' + name}, def.label + ' ', element('span', {class: 'unit', text: `(${def.unit})`})),
      row,
      element('p', {class: 'help', id: 'h-' + name, text: def.help}),
      element('p', {class: 'why', id: 'e-' + name, role: 'alert'}));
}

function buildForm() {
  const ways = document.getElementById('ways');
  for (const [group, {legend, ways: choices}] of Object.entries(WAYS)) {
    const set = element('fieldset', {class: 'way'}, element('legend', {text: legend}));
    for (const [id, way] of Object.entries(choices))
      set.append(element('label', {class: 'choice'},
          element('input', {type: 'radio', name: 'way-' + group, value: id, checked: id === FIRST_WAYS[group]}),
          ' ' + way.text));
    ways.append(set);
  }
  const allSite = new Set(Object.values(WAYS).flatMap(g => Object.values(g.ways).flatMap(w => w.site || [])));
  for (const site of [1, 2]) {
    const box = document.getElementById('site' + site);
    for (const field of allSite)
      box.append(fieldBlock(field, site));
  }
  const pair = document.getElementById('pair');
  pair.append(fieldBlock('distance', 0));
  for (const field of new Set(Object.values(WAYS).flatMap(g => Object.values(g.ways).flatMap(w => w.pair || []))))
    pair.append(fieldBlock(field, 0));
  pair.append(element('p', {class: 'help', id: 'declination-from-date', 'aria-live': 'polite'}));
  const air = document.getElementById('air');
  for (const field of AIR.fields)
    air.append(fieldBlock(field, 0));
  const latitudes = document.getElementById('latitudes');
  for (const site of [1, 2])
    latitudes.append(fieldBlock('latitude', site));
  const margin = document.getElementById('margin-inputs');
  const all = new Map();
  for (const input of [...Object.values(WAYS).flatMap(g => Object.values(g.ways).flatMap(w => w.margin)), ...MARGIN_ALWAYS])
    all.set(marginKey(input), input);
  for (const [key, input] of all) {
    margin.append(element('div', {class: 'field margin-field', 'data-margin': key},
        element('label', {for: 'm-' + key}, input.label + ' \u00B1 '),
        element('input', {id: 'm-' + key, name: 'm-' + key, value: input.size, inputmode: 'decimal', size: '5',
                          'aria-describedby': 'e-m-' + key}),
        element('span', {class: 'unit', text: ' ' + input.unit}),
        element('p', {class: 'why', id: 'e-m-' + key, role: 'alert'})));
  }
}

function marginKey(input) {
  return input.name + (input.unit === '%' ? '-percent' : '');
}

function choice() {
  return Object.fromEntries(Object.keys(WAYS).map(group =>
      [group, form.elements['way-' + group].value || FIRST_WAYS[group]]));
}

// Shows the fields the chosen ways ask for, and the error margin's inputs.
function showWays() {
  const c = choice();
  const shownSite = new Set(questions(c).map(q => q.field));
  const shownPair = new Set(['distance', ...pairFields(c)]);
  for (const block of form.querySelectorAll('#site1 .field, #site2 .field'))
    block.hidden = !shownSite.has(block.dataset.field);
  for (const block of form.querySelectorAll('#pair .field'))
    block.hidden = !shownPair.has(block.dataset.field);
  document.getElementById('declination-from-date').hidden = c.time !== 'date';
  const corrected = form.elements[AIR.toggle].checked;
  for (const block of form.querySelectorAll('#air .field'))
    block.hidden = !corrected;
  const inputs = new Map(marginInputs(c).map(i => [marginKey(i), i]));
  for (const block of form.querySelectorAll('.margin-field')) {
    const input = inputs.get(block.dataset.margin);
    block.hidden = !input;
    if (input)
      block.querySelector('label').textContent = input.label + ' \u00B1 ';
  }
  for (const group of form.querySelectorAll('fieldset.site'))
    group.classList.toggle('compass-way', c.direction !== 'azimuth');
  if (c.direction !== 'azimuth')
    watchForCompass();
}

// ---------------------------------------------------------------------------------------
// The values: in local storage, from the address, to the address.

function values() {
  const v = {};
  for (const e of form.elements) {
    if (!e.name || e.type === 'datetime-local')
      continue;
    if (e.type === 'radio') {
      if (e.checked)
        v[e.name] = e.value;
    } else {
      v[e.name] = e.type === 'checkbox' ? (e.checked ? '1' : '0') : e.value;
    }
  }
  return v;
}

function setValues(v) {
  for (const [name, value] of Object.entries(v)) {
    const e = form.elements[name];
    if (!e)
      continue;
    if (e instanceof RadioNodeList || e.type === 'radio') {
      for (const r of form.querySelectorAll(`input[name="${name}"]`))
        r.checked = r.value === value;
    } else if (e.type === 'checkbox') {
      e.checked = value === '1';
    } else {
      e.value = value;
    }
  }
}

function restoreValues() {
  try {
    setValues(JSON.parse(localStorage.getItem(STORAGE_KEY) || '{}'));
  } catch (e) {
    // Storage may be off (a private window): the fields keep their first values.
  }
  const params = new URLSearchParams(location.search);
  if ([...params.keys()].length)
    setValues(Object.fromEntries(params));
}

function storeValues() {
  try {
    localStorage.setItem(STORAGE_KEY, JSON.stringify(values()));
  } catch (e) {
    // As above.
  }
}

// The page's address with the values the chosen ways use, for a teacher to send.
function valuesAddress() {
  const v = values(), c = choice(), keep = new URLSearchParams();
  for (const group of Object.keys(WAYS))
    keep.set('way-' + group, c[group]);
  const names = [...questions(c).map(q => fieldName(q.field, q.site)), ...pairFields(c), 'latitude1', 'latitude2',
                 AIR.toggle, ...(v[AIR.toggle] === '1' ? AIR.fields : []), 'details', 'margin', 'samples', ...marginInputs(c).map(i => 'm-' + marginKey(i))];
  for (const name of names)
    if (v[name] !== undefined && v[name] !== '')
      keep.set(name, v[name]);
  return location.href.replace(/[?#].*$/, '') + '?' + keep.toString();
}

// ---------------------------------------------------------------------------------------
// A run of the program for the form's values.

// The options and answers for the values, with the field of each answer.
function invocation(v, withMargin) {
  const c = choice(), ways = chosenWays(c);
  const args = [];
  if (v.details === '1')
    args.push('--details');
  for (const way of ways)
    args.push(...(way.options ? way.options(v) : []));
  args.push(...AIR.options(v));
  if (v.latitude1.trim() || v.latitude2.trim())
    args.push(`--latitudes=${pointed(v.latitude1) || '-'},${pointed(v.latitude2) || '-'}`);
  if (withMargin) {
    const sizes = marginInputs(c).map(i =>
        `${i.name}:${pointed(v['m-' + marginKey(i)]) || '0'}${i.unit === '%' ? '%' : ''}`);
    args.push('--uncertainty=' + sizes.join(','), '--samples=' + (v.samples.trim() || MARGIN_SAMPLES));
  }
  const fields = questions(c).map(q => fieldName(q.field, q.site));
  const answers = fields.map(name => v[name]);
  for (const way of ways) {
    for (const a of way.answers ? way.answers(v) : []) {
      answers.push(a);
      fields.push('declination');
    }
  }
  answers.push('n');
  return {args, answers, fields};
}

// Which field an error on standard error is about: the option it names.
const OPTION_FIELDS = {'--stick': 'stick', '--refraction': 'pressure', '--date': 'date', '--latitudes': 'latitude1', '--samples': 'samples',
                       "'--compass'": 'way-direction', '--uncertainty': 'margin'};

function fieldOfError(text) {
  for (const [option, field] of Object.entries(OPTION_FIELDS))
    if (text.includes(option))
      return field;
  return null;
}

function clearWhy() {
  for (const e of form.querySelectorAll('[aria-invalid]'))
    e.removeAttribute('aria-invalid');
  for (const e of form.querySelectorAll('.why'))
    e.textContent = '';
}

function markWhy(name, text) {
  const input = form.elements[name];
  let why = document.getElementById('e-' + name);
  if (name === 'margin' || name === 'way-direction' || !why)
    why = document.getElementById(name === 'margin' ? 'e-margin' : 'e-form');
  if (input && input.setAttribute)
    input.setAttribute('aria-invalid', 'true');
  why.textContent = text;
}

// Splits the pass's lines at blank lines into the result, the details and the margin.
function sortLines(pass) {
  const parts = {result: [], details: [], margin: []};
  for (const block of pass.split(/\n\s*\n/)) {
    const text = block.replace(/^\n+|\s+$/g, '');
    if (!text)
      continue;
    if (/^ uncertainty/.test(text))
      parts.margin.push(text);
    else if (/^ site 1:/.test(text))
      parts.details.push(text);
    else
      parts.result.push(text);
  }
  return parts;
}

// The pass's text: what the program wrote after the last value, up to the once-more
// question.
function passText(run, count) {
  if (run.at.length < count)
    return null;
  const pass = run.output.slice(run.at[count - 2], run.at[count - 1]);
  return pass.slice(0, pass.lastIndexOf(' once more'));
}

// Why a run gave no pass: the refused value beside its field, or the program's message.
function showRefusal(run, call) {
  const result = document.getElementById('result');
  result.className = 'error';
  if (run.errors) {
    const text = run.errors.trim().split('\n')[0].replace(/^earthradius: /, '');
    markWhy(fieldOfError(text) || 'form', text);
    result.textContent = text;
  } else if (run.rejected >= 0 && run.rejected < call.fields.length) {
    const name = call.fields[run.rejected], def = FIELDS[name.replace(/\d$/, '')];
    const site = /\d$/.test(name) ? ` at site ${name.slice(-1)}` : '';
    const why = def.kind === 'instant'
        ? 'not an instant: a date and time in ISO 8601 from 1900 to 2100, such as 2026-04-22T12:30+02:00'
        : 'not a number: digits with a decimal point or comma, such as 47.6 or 47,6';
    markWhy(name, why);
    result.textContent = `the ${def.label}${site} is ${why.split(':')[0]}`;
  } else {
    result.textContent = `the program ended with exit status ${run.status}`;
  }
}

function showPass(pass) {
  const parts = sortLines(pass);
  const result = document.getElementById('result');
  // The result's lines without their underline: "RE = 6385.4 km", or why there is none.
  const lines = parts.result.join('\n').split('\n').map(l => l.trim())
      .filter(l => l && !/^=+$/.test(l)).map(l => l.replace(/^Result: /, ''));
  result.replaceChildren(...lines.map((l, i) => element('span', {
    class: /^RE = /.test(l) ? 're' : 'line', text: l + (i + 1 < lines.length ? '\n' : '')})));
  result.className = '';
  document.getElementById('details').textContent = parts.details.join('\n\n') ||
      (form.elements.details.checked ? '' : '(not asked for)');
  // A site with two triangles: the approximate latitudes choose between them.
  const two = /Two solutions!/.test(pass);
  const latitudes = document.getElementById('latitudes');
  latitudes.hidden = !two && !form.elements.latitude1.value.trim() && !form.elements.latitude2.value.trim();
  document.getElementById('two-triangles').hidden = !two;
}

let worker = null, workerBusy = false, runNumber = 0;

// Ends a sampling still running: its values are no longer the form's.
function stopMargin() {
  if (workerBusy && worker) {
    worker.terminate();
    worker = null;
    workerBusy = false;
    document.getElementById('margin').removeAttribute('aria-busy');
  }
}

// The error margin: the same run with --uncertainty, in the Worker.
function sampleMargin(call, number) {
  const panel = document.getElementById('margin');
  stopMargin();
  worker = worker || earthradiusWorker();
  workerBusy = true;
  const started = performance.now();
  panel.textContent = `sampling ${call.args.find(a => a.startsWith('--samples=')).slice(10)} observations …`;
  panel.setAttribute('aria-busy', 'true');
  document.body.dataset.margin = 'running';
  worker.onmessage = event => {
    // A margin of values computed since is no longer the page's.
    if (event.data.id !== number || number !== runNumber)
      return;
    workerBusy = false;
    panel.removeAttribute('aria-busy');
    const run = event.data.result, pass = passText(run, call.answers.length);
    if (run.errors || pass === null) {
      const text = run.errors.trim().replace(/^earthradius: /, '') || 'no error margin';
      panel.textContent = text;
      markWhy(fieldOfError(text) === 'margin' ? 'margin' : 'form', text);
    } else {
      panel.textContent = sortLines(pass).margin.join('\n\n');
      showPicture(run.files['/picture.svg']);
    }
    document.body.dataset.marginMs = Math.round(performance.now() - started);
    document.body.dataset.margin = 'done';
  };
  worker.postMessage({id: number, args: [...call.args, '--plot=/picture.svg'], answers: call.answers,
                      files: ['/picture.svg']});
}

async function compute(event) {
  if (event)
    event.preventDefault();
  const number = ++runNumber;
  const started = performance.now();
  storeValues();
  clearWhy();
  const v = values();
  const call = invocation(v, false);
  form.dataset.state = 'running';
  formState.textContent = 'computing …';
  const run = await Program.answer([...call.args, '--plot=/picture.svg'], call.answers, ['/picture.svg']);
  if (number !== runNumber)
    return;
  const ms = Math.round(performance.now() - started);
  document.getElementById('dialogue').textContent = run.output + run.errors;
  const fromDate = run.output.match(/ declination of the sun in deg = +\(([^)]*)\)/);
  document.getElementById('declination-from-date').textContent =
      fromDate ? `The sun's declination at that date: ${fromDate[1].trim()} deg (the program's ephemeris).` : '';
  const pass = run.errors || run.rejected >= 0 ? null : passText(run, call.answers.length);
  const margin = document.getElementById('margin');
  if (pass === null) {
    showRefusal(run, call);
    document.getElementById('details').textContent = margin.textContent = '';
  } else {
    showPass(pass);
    showPicture(run.files['/picture.svg']);
    // After the result is painted: making the Worker takes the thread a moment.
    if (form.elements.margin.checked)
      requestAnimationFrame(() => setTimeout(() => {
        if (number === runNumber)
          sampleMargin(invocation(v, true), number);
      }, 0));
    else {
      stopMargin();
      margin.textContent = '(not asked for)';
    }
  }
  form.dataset.state = 'done';
  form.dataset.ms = ms;
  formState.textContent = `computed in ${ms} ms`;
  formState.classList.remove('stale');
  if (!document.body.dataset.firstResult) {
    performance.mark('first-result');
    document.body.dataset.firstResult = String(Math.round(performance.now()));
  }
}

// ---------------------------------------------------------------------------------------
// The compass: the device's heading from its orientation sensor, where it has one.

// The heading of an orientation event in degrees from north, clockwise, or null: iOS
// gives it itself; elsewhere an absolute alpha counts counter-clockwise from north.
function headingOf(e) {
  if (typeof e.webkitCompassHeading === 'number')
    return e.webkitCompassHeading;
  return e.absolute && typeof e.alpha === 'number' ? (360 - e.alpha) % 360 : null;
}

// The compass buttons show where the device has a compass: once it gives a heading when
// a way with a bearing is chosen (a device without one gives a single empty reading),
// or at once where the browser gives none before it is asked leave to (iOS, which has
// no absolute orientation event).
let compassListener = null;
function watchForCompass() {
  if (typeof DeviceOrientationEvent === 'undefined' || form.classList.contains('has-compass'))
    return;
  if (DeviceOrientationEvent.requestPermission && !('ondeviceorientationabsolute' in window)) {
    form.classList.add('has-compass');
    return;
  }
  const stop = () => {
    window.removeEventListener('deviceorientationabsolute', compassListener);
    window.removeEventListener('deviceorientation', compassListener);
  };
  if (compassListener)
    stop();
  compassListener = e => {
    if (headingOf(e) !== null) {
      form.classList.add('has-compass');
      stop();
    }
  };
  window.addEventListener('deviceorientationabsolute', compassListener);
  window.addEventListener('deviceorientation', compassListener);
}

function readCompass(button) {
  const input = form.elements[button.dataset.for];
  const why = document.getElementById('e-' + button.dataset.for);
  const done = (text, heading) => {
    window.removeEventListener('deviceorientationabsolute', listen);
    window.removeEventListener('deviceorientation', listen);
    clearTimeout(timer);
    if (heading !== undefined)
      input.value = heading.toFixed(1);
    why.textContent = text;
  };
  const listen = e => {
    const heading = headingOf(e);
    if (heading !== null)
      done("Read from the device's compass: magnetic north. Add your place's magnetic declination " +
           '(east positive, a few degrees in central Europe) and keep away from iron.', heading);
  };
  const timer = setTimeout(() => done('This device gives no compass reading: type the bearing.'), 2000);
  const start = () => {
    window.addEventListener('deviceorientationabsolute', listen);
    window.addEventListener('deviceorientation', listen);
  };
  if (typeof DeviceOrientationEvent !== 'undefined' && DeviceOrientationEvent.requestPermission)
    DeviceOrientationEvent.requestPermission().then(start, () => done('The compass was not allowed.'));
  else
    start();
}

// ---------------------------------------------------------------------------------------

buildForm();
restoreValues();
showWays();
form.addEventListener('change', event => {
  if (event.target.name && (event.target.name.startsWith('way-') || event.target.name === AIR.toggle))
    showWays();
});
// The result shown is the last computation's: a change says so until Compute.
form.addEventListener('input', () => {
  formState.textContent = 'changed: Compute gives the result of these values';
  formState.classList.add('stale');
});
form.addEventListener('submit', compute);
form.addEventListener('click', event => {
  const button = event.target.closest('button.compass');
  if (button)
    readCompass(button);
});
document.getElementById('share').addEventListener('click', () => {
  const address = document.getElementById('address');
  address.value = valuesAddress();
  address.hidden = false;
  address.select();
  if (navigator.clipboard)
    navigator.clipboard.writeText(address.value).catch(() => {});
});

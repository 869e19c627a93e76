// The page: the program (earthradius.js, compiled to WebAssembly) in a terminal view and
// in a form view. Each run is an instance of its own, started with its arguments and a
// host (Runtime/wasm/host.js) that gives it standard input and takes what it writes.
// The terminal is a code page 437 terminal, as a DOS console: the program writes the
// OEM bytes it writes to any console of that code page, and what is typed goes to it in
// code page 437 too, so an answer offered again as a default looks as it was typed.
'use strict';

// The characters of the bytes 0 to 255 in code page 437, the control bytes as the
// console's glyphs (0 as U+2400, which the code page leaves blank).
const CP437 = Array.from(
    '\u2400\u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B\u263C' +
    '\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F\u2194\u25B2\u25BC' +
    ' !"#$%&\'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\u2302' +
    '\u00C7\u00FC\u00E9\u00E2\u00E4\u00E0\u00E5\u00E7\u00EA\u00EB\u00E8\u00EF\u00EE\u00EC\u00C4\u00C5' +
    '\u00C9\u00E6\u00C6\u00F4\u00F6\u00F2\u00FB\u00F9\u00FF\u00D6\u00DC\u00A2\u00A3\u00A5\u20A7\u0192' +
    '\u00E1\u00ED\u00F3\u00FA\u00F1\u00D1\u00AA\u00BA\u00BF\u2310\u00AC\u00BD\u00BC\u00A1\u00AB\u00BB' +
    '\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255D\u255C\u255B\u2510' +
    '\u2514\u2534\u252C\u251C\u2500\u253C\u255E\u255F\u255A\u2554\u2569\u2566\u2560\u2550\u256C\u2567' +
    '\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256B\u256A\u2518\u250C\u2588\u2584\u258C\u2590\u2580' +
    '\u03B1\u00DF\u0393\u03C0\u03A3\u03C3\u00B5\u03C4\u03A6\u0398\u03A9\u03B4\u221E\u03C6\u03B5\u2229' +
    '\u2261\u00B1\u2265\u2264\u2320\u2321\u00F7\u2248\u00B0\u2219\u00B7\u221A\u207F\u00B2\u25A0\u00A0');
const BYTE_OF = new Map(CP437.map((c, b) => [c, b]));
const BELL = 7, LF = 10, CR = 13;

// Typed text as code page 437 bytes; a character it lacks becomes "?".
function encode(text) {
  return Uint8Array.from(Array.from(text), c => BYTE_OF.has(c) ? BYTE_OF.get(c) : 0x3F);
}

// The program's bytes as pieces of text, with BELL for each bell. CR LF ends a line, and
// the program writes CR nowhere else.
function decode(bytes) {
  const pieces = [];
  let text = '';
  for (const b of bytes) {
    if (b === BELL) {
      pieces.push(text, BELL);
      text = '';
    } else if (b === LF) {
      text += '\n';
    } else if (b !== CR) {
      text += CP437[b];
    }
  }
  pieces.push(text);
  return pieces.filter(p => p !== '');
}

// One run of the program. host.read(capacity) gives standard input (a Uint8Array, empty at
// its end, or a promise of one); write(stream, bytes) takes its output. Resolves with the
// exit status.
function runProgram(args, host) {
  return new Promise(resolve => {
    host.charset = 'CP437';
    host.program = 'earthradius';
    EarthradiusModule({
      arguments: args,
      host: host,
      thisProgram: 'earthradius',
      print: () => {},
      printErr: () => {},
      onExit: resolve,
      onAbort: () => resolve(-1),
    }).catch(() => resolve(-1));
  });
}

// The exit of a run ends its runtime by throwing emscripten's ExitStatus, which nothing
// of the page's catches: it is no error.
window.addEventListener('unhandledrejection', event => {
  if (event.reason && event.reason.name === 'ExitStatus')
    event.preventDefault();
});
window.addEventListener('error', event => {
  if (event.error && event.error.name === 'ExitStatus')
    event.preventDefault();
});

// ---------------------------------------------------------------------------------------
// The terminal view: the dialogue as the console shows it, an answer typed at its prompt.

const screen = document.getElementById('screen');
const scrollback = document.getElementById('scrollback');
const line = document.getElementById('line');
const terminalState = document.getElementById('terminal-state');

let terminal = null;  // the run on the screen

function appendText(kind, text) {
  const last = scrollback.lastElementChild;
  if (last && last.className === kind)
    last.textContent += text;
  else
    scrollback.appendChild(Object.assign(document.createElement('span'), {className: kind, textContent: text}));
  line.scrollIntoView({block: 'nearest'});
}

function ringBell() {
  scrollback.appendChild(Object.assign(document.createElement('span'), {className: 'bell', title: 'bell'}));
  screen.classList.remove('flash');
  void screen.offsetWidth;  // restarts the animation
  screen.classList.add('flash');
}

function setTerminalState(state, text) {
  screen.dataset.state = state;
  terminalState.textContent = text;
}

function startTerminal() {
  scrollback.textContent = '';
  screen.dataset.reads = 0;
  line.value = '';
  line.disabled = false;
  const args = document.getElementById('terminal-options').value.split(/\s+/).filter(a => a);
  const run = {queue: [], ended: false, waiting: null};
  terminal = run;
  const deliver = () => {
    const {resolve, capacity} = run.waiting;
    run.waiting = null;
    setTerminalState('running', 'computing');
    resolve(take(capacity));
  };
  const take = capacity => {
    if (run.queue.length === 0)
      return new Uint8Array(0);
    const first = run.queue[0];
    if (first.length <= capacity) {
      run.queue.shift();
      return first;
    }
    run.queue[0] = first.subarray(capacity);
    return first.subarray(0, capacity);
  };
  run.send = bytes => {
    run.queue.push(bytes);
    if (run.waiting)
      deliver();
  };
  run.end = () => {
    run.ended = true;
    if (run.waiting)
      deliver();
  };
  setTerminalState('running', 'running');
  runProgram(args, {
    terminal: true,
    read(capacity) {
      screen.dataset.reads = Number(screen.dataset.reads || 0) + 1;
      if (run.queue.length > 0 || run.ended)
        return take(capacity);
      return new Promise(resolve => {
        run.waiting = {resolve, capacity};
        setTerminalState('reading', 'waiting for your answer');
        if (document.activeElement !== document.getElementById('terminal-options'))
          line.focus({preventScroll: true});
      });
    },
    write(stream, bytes) {
      if (run !== terminal)
        return;
      for (const piece of decode(bytes)) {
        if (piece === BELL)
          ringBell();
        else
          appendText(stream === 2 ? 'err' : 'out', piece);
      }
    },
    inputWaits: () => run.queue.length === 0 && !run.ended,
  }).then(status => {
    if (run !== terminal)
      return;
    screen.dataset.status = status;
    line.disabled = true;
    setTerminalState('ended', `ended with exit status ${status}: Start again runs it anew`);
  });
}

line.addEventListener('keydown', event => {
  if (!terminal || terminal.ended || line.disabled)
    return;
  const text = line.value;
  if (event.key === 'Enter') {
    event.preventDefault();
    line.value = '';
    appendText('typed', text + '\n');
    terminal.send(Uint8Array.from([...encode(text), LF]));
  } else if (event.ctrlKey && (event.key === 'd' || event.key === 'D')) {
    // As a terminal does: the text so far without a line end, or on an empty line the end.
    event.preventDefault();
    line.value = '';
    if (text === '') {
      terminal.end();
    } else {
      appendText('typed', text);
      terminal.send(encode(text));
    }
  } else if (event.ctrlKey && (event.key === 'z' || event.key === 'Z')) {
    event.preventDefault();
    line.setRangeText(CP437[26], line.selectionStart, line.selectionEnd, 'end');
  }
});

screen.addEventListener('click', () => {
  if (!line.disabled && window.getSelection().isCollapsed)
    line.focus({preventScroll: true});
});
document.getElementById('terminal-start').addEventListener('click', startTerminal);
document.getElementById('terminal-options').addEventListener('keydown', event => {
  if (event.key === 'Enter')
    startTerminal();
});

// The text of the screen by kind: the program's output ("out"), its standard error
// ("err") and what was typed ("typed"); for the tests and for copying.
window.earthradiusScreen = () => {
  const text = kind => Array.from(scrollback.querySelectorAll('span.' + kind), s => s.textContent).join('');
  return {out: text('out'), err: text('err'), typed: text('typed'), bells: scrollback.querySelectorAll('span.bell').length};
};

// ---------------------------------------------------------------------------------------
// The form view: the six values as answers, the program's lines sorted into the result,
// the details and the error margin.

const form = document.getElementById('observation');
const formState = document.getElementById('form-state');
const FIELDS = ['azimuth1', 'altitude1', 'azimuth2', 'altitude2', 'distance', 'declination'];

// Whether the program takes --plot=FILE for its pictures: asked once, of its --help.
let drawsPictures = null;
async function programDrawsPictures() {
  if (drawsPictures === null) {
    let help = '';
    await runProgram(['--help'], {
      read: () => new Uint8Array(0),
      write: (stream, bytes) => { help += decode(bytes).filter(p => p !== BELL).join(''); },
      inputWaits: () => false,
    });
    drawsPictures = help.includes('--plot=FILE');
  }
  return drawsPictures;
}

// Splits the pass's lines at blank lines into the result, the details and the margin.
function sortLines(pass) {
  const parts = {result: [], details: [], margin: []};
  for (const block of pass.split(/\n\s*\n/)) {
    const text = block.replace(/^\n+|\s+$/g, '');
    if (!text)
      continue;
    if (/^ uncertainty:/.test(text))
      parts.margin.push(text);
    else if (/^ site 1:/.test(text))
      parts.details.push(text);
    else
      parts.result.push(text);
  }
  return parts;
}

async function compute(event) {
  if (event)
    event.preventDefault();
  const started = performance.now();
  const values = Object.fromEntries(new FormData(form).entries());
  const args = [];
  if (form.elements.details.checked)
    args.push('--details');
  if (values.date.trim())
    args.push('--date=' + values.date.trim());
  if (form.elements.margin.checked)
    args.push(`--uncertainty=${values.angleError.trim()},${values.distanceError.trim()}`,
              `--samples=${values.samples.trim()}`);
  const pictures = await programDrawsPictures();
  if (pictures)
    args.push('--plot=/picture.svg');
  // With a date the declination's default is the date's: its field stays out.
  const answers = FIELDS.map(f => f === 'declination' && values.date.trim() ? '' : values[f]);
  answers.push('n');

  for (const f of FIELDS)
    form.elements[f].removeAttribute('aria-invalid');
  form.dataset.state = 'running';
  formState.textContent = 'computing …';
  // Lets the page show that before the run takes the thread.
  await new Promise(resolve => requestAnimationFrame(() => setTimeout(resolve, 0)));

  let output = '', errors = '', reads = 0, rejected = -1, passStart = -1;
  let module = null;
  const status = await new Promise(resolve => {
    EarthradiusModule({
      arguments: args,
      thisProgram: 'earthradius',
      host: {
        charset: 'CP437',
        program: 'earthradius',
        // One answer a read, as typed at the console; after a rejected one, the end.
        read(capacity) {
          if (rejected >= 0 || reads >= answers.length)
            return new Uint8Array(0);
          if (reads === FIELDS.length - 1)
            passStart = output.length;  // what follows the last value is the pass's
          return Uint8Array.from([...encode(answers[reads++]), LF]).subarray(0, capacity);
        },
        write(stream, bytes) {
          for (const piece of decode(bytes)) {
            if (piece === BELL) {
              if (rejected < 0)
                rejected = reads - 1;
            } else if (stream === 2) {
              errors += piece;
            } else {
              output += piece;
            }
          }
        },
        inputWaits: () => true,
      },
      print: () => {},
      printErr: () => {},
      onExit: resolve,
      onAbort: () => resolve(-1),
    }).then(m => { module = m; }, () => resolve(-1));
  });
  const ms = Math.round(performance.now() - started);

  const resultOut = document.getElementById('result');
  const details = document.getElementById('details');
  const margin = document.getElementById('margin');
  document.getElementById('dialogue').textContent = output + errors;
  if (rejected >= 0 || errors || passStart < 0) {
    if (rejected >= 0 && rejected < FIELDS.length)
      form.elements[FIELDS[rejected]].setAttribute('aria-invalid', 'true');
    resultOut.textContent = errors ? errors.trim()
        : rejected >= 0 && rejected < FIELDS.length ? `the ${FIELDS[rejected].replace(/\d/, ' $&')} is not a number`
        : `the program ended with exit status ${status}`;
    resultOut.className = 'error';
    details.textContent = margin.textContent = '';
  } else {
    const pass = output.slice(passStart, output.lastIndexOf(' once more'));
    const parts = sortLines(pass);
    // The result's lines without their underline: "RE = 6385.4 km", or why there is none.
    const lines = parts.result.join('\n').split('\n').map(l => l.trim())
        .filter(l => l && !/^=+$/.test(l)).map(l => l.replace(/^Result: /, ''));
    resultOut.replaceChildren(...lines.map((l, i) => Object.assign(document.createElement('span'), {
      className: /^RE = /.test(l) ? 're' : 'line', textContent: l + (i + 1 < lines.length ? '\n' : '')})));
    resultOut.className = '';
    details.textContent = parts.details.join('\n\n') || (form.elements.details.checked ? '' : '(not asked for)');
    margin.textContent = parts.margin.join('\n\n') || (form.elements.margin.checked ? '' : '(not asked for)');
  }
  const picture = document.getElementById('picture');
  if (pictures && module) {
    try {
      const svg = module.FS.readFile('/picture.svg', {encoding: 'utf8'});
      picture.replaceChildren(Object.assign(document.createElement('img'), {
        src: 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg), alt: 'the picture of this computation'}));
    } catch (e) {
      picture.textContent = '';
    }
  }
  form.dataset.state = 'done';
  form.dataset.ms = ms;
  formState.textContent = `computed in ${ms} ms`;
}

form.addEventListener('submit', compute);
form.elements.date.addEventListener('input', () => {
  form.elements.declination.disabled = form.elements.date.value.trim() !== '';
});

// ---------------------------------------------------------------------------------------
// The tabs.

function show(view) {
  for (const name of ['form', 'terminal']) {
    document.getElementById('tab-' + name).setAttribute('aria-selected', String(name === view));
    document.getElementById(name + '-view').hidden = name !== view;
  }
  if (view === 'terminal') {
    if (!terminal)
      startTerminal();
    else if (!line.disabled)
      line.focus({preventScroll: true});
  }
  history.replaceState(null, '', view === 'terminal' ? '#terminal' : '#form');
}
document.getElementById('tab-form').addEventListener('click', () => show('form'));
document.getElementById('tab-terminal').addEventListener('click', () => show('terminal'));

window.addEventListener('hashchange', () => show(location.hash === '#terminal' ? 'terminal' : 'form'));
show(location.hash === '#terminal' ? 'terminal' : 'form');
compute();

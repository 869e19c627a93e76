// The terminal view: the dialogue as the console shows it (code page 437, the program's
// 80 columns, scrolled sideways in its own box where the screen is narrower), an answer
// typed at its prompt. With --plot=FILE the pictures the program writes are shown below.
'use strict';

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
  // Down to the newest line; sideways the screen stays where the reader left it.
  screen.scrollTop = screen.scrollHeight;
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
  document.getElementById('terminal-pictures').replaceChildren();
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
  Program.run(args, {
    terminal: true,
    read(capacity) {
      screen.dataset.reads = Number(screen.dataset.reads || 0) + 1;
      if (run.queue.length > 0 || run.ended)
        return take(capacity);
      return new Promise(resolve => {
        run.waiting = {resolve, capacity};
        setTerminalState('reading', 'waiting for your answer');
        showTerminalPictures(run.module);
        if (document.activeElement !== document.getElementById('terminal-options'))
          line.focus({preventScroll: true});
      });
    },
    write(stream, bytes) {
      if (run !== terminal)
        return;
      for (const piece of Program.decode(bytes)) {
        if (piece === Program.BELL)
          ringBell();
        else
          appendText(stream === 2 ? 'err' : 'out', piece);
      }
    },
    inputWaits: () => run.queue.length === 0 && !run.ended,
    ready: module => { run.module = module; },
  }).then(({status, module}) => {
    if (run !== terminal)
      return;
    screen.dataset.status = status;
    line.disabled = true;
    setTerminalState('ended', `ended with exit status ${status}: Start again runs it anew`);
    showTerminalPictures(module);
  });
}

// The pictures the run has written so far (--plot=FILE), each under its name.
function showTerminalPictures(module) {
  if (!module)
    return;
  const box = document.getElementById('terminal-pictures');
  const names = module.FS.readdir(module.FS.cwd()).filter(n => /\.svg$/i.test(n)).sort(
      (a, b) => a.localeCompare(b, 'en', {numeric: true}));
  for (const [i, name] of names.entries()) {
    const id = 'terminal-picture-' + i;
    let place = document.getElementById(id);
    if (!place) {
      place = Object.assign(document.createElement('section'), {className: 'panel'});
      place.append(Object.assign(document.createElement('h2'), {textContent: name}),
                   Object.assign(document.createElement('div'), {id}));
      box.append(place);
    }
    const svg = module.FS.readFile(name, {encoding: 'utf8'});
    if (place.dataset.svg !== svg) {
      place.dataset.svg = svg;
      showPicture(svg, id, name.replace(/\.svg$/i, ''));
    }
  }
}

line.addEventListener('keydown', event => {
  if (!terminal || terminal.ended || line.disabled)
    return;
  const text = line.value;
  if (event.key === 'Enter') {
    event.preventDefault();
    line.value = '';
    appendText('typed', text + '\n');
    terminal.send(Uint8Array.from([...Program.encode(text), Program.LF]));
  } else if (event.ctrlKey && (event.key === 'd' || event.key === 'D')) {
    // As a terminal does: the text so far without a line end, or on an empty line the end.
    event.preventDefault();
    line.value = '';
    if (text === '') {
      terminal.end();
    } else {
      appendText('typed', text);
      terminal.send(Program.encode(text));
    }
  } else if (event.ctrlKey && (event.key === 'z' || event.key === 'Z')) {
    event.preventDefault();
    line.setRangeText(Program.CP437[26], line.selectionStart, line.selectionEnd, 'end');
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


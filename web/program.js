// The program (earthradius.js, compiled to WebAssembly) run by the page: each run is an
// instance of its own, started with its arguments and a host (Runtime/wasm/host.js) that
// gives it standard input and takes what it writes. The first run compiles the
// WebAssembly, every later one makes an instance of that module (web/compiled.js). The
// console is one of code page 437, as a DOS console: the program writes the OEM bytes it
// writes to any console of that code page, and what is typed goes to it in code page 437
// too.
//
// earthradiusProgram(scope) makes the functions; the page calls it once, and a Worker
// made from its text (with the program's) calls it again, so the error margin's
// sampling runs off the page's thread through the same code.
'use strict';

function earthradiusProgram(scope) {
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

  // The program's bytes as pieces of text, with BELL for each bell. CR LF ends a line,
  // and the program writes CR nowhere else.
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

  // The exit of a run ends its runtime by throwing emscripten's ExitStatus, which
  // nothing of the page's catches: it is no error.
  scope.addEventListener('unhandledrejection', event => {
    if (event.reason && event.reason.name === 'ExitStatus')
      event.preventDefault();
  });
  scope.addEventListener('error', event => {
    if (event.error && event.error.name === 'ExitStatus')
      event.preventDefault();
  });

  // One run. host.read(capacity) gives standard input (a Uint8Array, empty at its end,
  // or a promise of one); write(stream, bytes) takes its output. inputs: files to put
  // into the run's file system first ({name: bytes}). Resolves with the exit status and
  // the run's module, whose file system keeps what the run wrote.
  // The first run's steps are marked (performance.mark) for measuring where its time
  // goes: its start, its instance ready, its first read, its end.
  let marked = false;
  const mark = name => {
    if (!marked && scope.performance)
      performance.mark(name);
  };

  // The compiled module, kept from the first run for the next ones (web/compiled.js).
  const kept = {};

  function run(args, host, inputs = {}) {
    host.charset = host.charset || 'CP437';
    host.program = 'earthradius';
    mark('run-start');
    const read = host.read;
    host.read = capacity => {
      mark('run-first-read');
      host.read = read;
      return read(capacity);
    };
    return new Promise(resolve => {
      let module = null;
      EarthradiusModule({
        arguments: args,
        host: host,
        thisProgram: 'earthradius',
        kept,
        print: () => {},
        printErr: () => {},
        preRun: [m => {
          mark('run-instantiated');
          module = m;
          if (host.ready)
            host.ready(m);
          for (const [name, bytes] of Object.entries(inputs))
            m.FS.writeFile(name, bytes);
        }],
        onExit: status => {
          mark('run-exit');
          marked = true;
          resolve({status, module});
        },
        onAbort: () => resolve({status: -1, module}),
      }).catch(() => resolve({status: -1, module}));
    });
  }

  // A run with its answers given in advance, one a read as typed at the console; after
  // a rejected one (the bell), the end of the input. Resolves with the output and
  // standard error as text, the exit status, the index of the first answer rejected
  // (-1 for none), the output's length at each read, and the files asked for (as
  // text, null where the run wrote none).
  async function answer(args, answers, files = [], inputs = {}) {
    let output = '', errors = '', reads = 0, rejected = -1;
    const at = [];
    const {status, module} = await run(args, {
      read(capacity) {
        at.push(output.length);
        if (rejected >= 0 || reads >= answers.length)
          return new Uint8Array(0);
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
    }, inputs);
    const written = {};
    for (const name of files) {
      try {
        written[name] = module ? module.FS.readFile(name, {encoding: 'utf8'}) : null;
      } catch (e) {
        written[name] = null;
      }
    }
    return {status, output, errors, rejected, at, files: written};
  }

  return {CP437, BELL, LF, encode, decode, run, answer};
}

// A Worker that runs answer() off the page's thread: made from the program's text and
// this file's, so that it needs no file of its own (a page opened from a file may start
// no worker from one). Each message {id, args, answers, files, inputs} is answered with
// {id, result}.
function earthradiusWorker() {
  const body = [
    'var _scriptDir;\nvar EarthradiusModule = ', EarthradiusModule.toString(), ';\n',
    'var Program = (', earthradiusProgram.toString(), ')(self);\n',
    'onmessage = async event => {\n',
    '  const {id, args, answers, files, inputs} = event.data;\n',
    '  postMessage({id, result: await Program.answer(args, answers, files, inputs)});\n',
    '};\n'];
  return new Worker(URL.createObjectURL(new Blob(body, {type: 'text/javascript'})));
}

const Program = earthradiusProgram(window);

// The JavaScript half of run_node.h: node's child processes, descriptors and named pipes,
// and a host of the test's own for Runtime/wasm/host.js. Bytes going back to C++ wait in
// TestRun.bytes until testrun_take copies them.
mergeInto(LibraryManager.library, {
  $TestRun: {
    bytes: [],
    output: null,
    pause: function(ms) {
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, ms);
    },
  },

  testrun_length__deps: ['$TestRun'],
  testrun_length: function(which) {
    return TestRun.bytes[which].length;
  },

  testrun_take__deps: ['$TestRun'],
  testrun_take: function(which, out) {
    HEAPU8.set(TestRun.bytes[which], out);
  },

  // A host that gives no input and drops the output.
  testrun_host_discard: function() {
    Module['host'] = {
      'read': function(capacity) { return new Uint8Array(0); },
      'write': function(fd, bytes) {},
      'inputWaits': function() { return false; },
    };
  },

  // A host whose standard input holds the bytes given and which keeps standard output.
  testrun_host_serve__deps: ['$TestRun'],
  testrun_host_serve: function(bytes, count) {
    var input = HEAPU8.slice(bytes, bytes + count);
    var at = 0;
    TestRun.output = [];
    Module['host'] = {
      'read': function(capacity) {
        var piece = input.subarray(at, Math.min(input.length, at + capacity));
        at += piece.length;
        return piece;
      },
      'write': function(fd, bytes) {
        if (fd === 1)
          TestRun.output.push(bytes);
      },
      'inputWaits': function() { return false; },
    };
  },

  // The host's output into bytes[0]; the process's own streams again.
  testrun_host_end__deps: ['$TestRun'],
  testrun_host_end: function() {
    var size = 0;
    TestRun.output.forEach(function(b) { size += b.length; });
    var all = new Uint8Array(size);
    size = 0;
    TestRun.output.forEach(function(b) { all.set(b, size); size += b.length; });
    TestRun.bytes = [all];
    delete Module['host'];
  },

  // Runs program under node with the arguments (each ended by a NUL), standard input
  // holding the bytes given: standard output into bytes[0], standard error into bytes[1];
  // the exit status, -1 after a signal.
  testrun_run__deps: ['$TestRun'],
  testrun_run: function(program, argumentBytes, argumentCount, input, count) {
    var args = [];
    for (var i = 0, at = argumentBytes; i < argumentCount; ++i) {
      var text = UTF8ToString(at);
      args.push(text);
      at += lengthBytesUTF8(text) + 1;
    }
    var run = require('child_process').spawnSync(
        process.execPath, process.execArgv.concat([UTF8ToString(program)], args),
        {input: HEAPU8.slice(input, input + count), maxBuffer: 1 << 30});
    TestRun.bytes = [run.stdout, run.stderr];
    return run.status === null ? -1 : run.status;
  },

  testrun_close: function(fd) {
    require('fs').closeSync(fd);
  },

  testrun_write: function(fd, bytes, count) {
    var fs = require('fs');
    var data = HEAPU8.slice(bytes, bytes + count);
    try {
      for (var at = 0; at < data.length;)
        at += fs.writeSync(fd, data, at, data.length - at);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // What fd has within timeout ms into bytes[0]: the count, 0 at the end or on time-out.
  testrun_read__deps: ['$TestRun'],
  testrun_read: function(fd, timeout) {
    var fs = require('fs');
    var block = new Uint8Array(4096);
    for (var waited = 0;; waited += 2) {
      try {
        var n = fs.readSync(fd, block, 0, block.length, null);
        TestRun.bytes = [block.slice(0, n)];
        return n;
      } catch (e) {
        if (e.code !== 'EAGAIN' || waited >= timeout)
          return 0;
        TestRun.pause(2);
      }
    }
  },

  // Starts program under node on two named pipes in a fresh folder (into bytes[0]): its
  // standard input, whose writing end goes to *input, and its standard output, whose
  // reading end (non-blocking) goes to *output. node cannot wait for a child without its
  // event loop, so a shell around the program leaves its exit status in the folder.
  testrun_start_piped__deps: ['$TestRun'],
  testrun_start_piped: function(program, input, output) {
    var fs = require('fs'), path = require('path'), cp = require('child_process');
    var folder = fs.mkdtempSync(path.join(require('os').tmpdir(), 'earthradius-test-'));
    var toChild = path.join(folder, 'in'), fromChild = path.join(folder, 'out');
    cp.execFileSync('mkfifo', [toChild, fromChild]);
    var c = fs.constants;
    var childIn = fs.openSync(toChild, c.O_RDONLY | c.O_NONBLOCK);
    HEAP32[input >> 2] = fs.openSync(toChild, c.O_WRONLY);
    HEAP32[output >> 2] = fs.openSync(fromChild, c.O_RDONLY | c.O_NONBLOCK);
    var childOut = fs.openSync(fromChild, c.O_WRONLY);
    var command = [process.execPath].concat(process.execArgv, [UTF8ToString(program)]);
    cp.spawn('/bin/sh', ['-c', '"$@"; echo $? > "$0/status"', folder].concat(command),
             {stdio: [childIn, childOut, 'inherit']});
    fs.closeSync(childIn);
    fs.closeSync(childOut);
    TestRun.bytes = [new TextEncoder().encode(folder)];
  },

  // Waits (at most a minute) for the exit status in folder, then removes the folder.
  testrun_finish__deps: ['$TestRun'],
  testrun_finish: function(folder) {
    var fs = require('fs');
    folder = UTF8ToString(folder);
    var status = folder + '/status';
    for (var waited = 0; waited < 60000; waited += 2) {
      var text = fs.existsSync(status) ? fs.readFileSync(status, 'utf8') : '';
      if (text.endsWith('\n')) {
        fs.rmSync(folder, {recursive: true});
        return parseInt(text, 10);
      }
      TestRun.pause(2);
    }
    return -1;
  },
});

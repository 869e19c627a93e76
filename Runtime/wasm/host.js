// The standard streams of a WebAssembly run, from its host: a page's terminal or form
// (Module.host, see web/earthradius.mjs) or, under node, the process's own descriptors.
//
// Module.host, where a page gives one:
//   read(capacity)   standard input: a Uint8Array of at most capacity bytes, empty at the
//                    end of the data, or a promise of one (the run waits for it)
//   write(stream, bytes)  bytes (a copy of its own) to standard output (1) or error (2)
//   terminal, charset     standard output is a terminal showing that character set
//   inputWaits()     nothing is at hand on standard input: a read now would wait
//   program          the program's name in the error report
// Errors are the C library's errno numbers, 0 for none.
mergeInto(LibraryManager.library, {
  $EarthradiusNode__deps: ['$ERRNO_CODES'],
  $EarthradiusNode: {
    fs: null,
    files: function() {
      if (!EarthradiusNode.fs) EarthradiusNode.fs = require('fs');
      return EarthradiusNode.fs;
    },
    errno: function(e) {
      return (e && ERRNO_CODES[e.code]) || ERRNO_CODES.EIO;
    },
    // A descriptor that whoever opened it made non-blocking is waited on a millisecond
    // at a time: node has no poll.
    pause: function() {
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1);
    },
  },

  earthradius_read__deps: ['$EarthradiusNode'],
  earthradius_read: function(fd, block, capacity, got) {
    return Asyncify.handleSleep(function(wakeUp) {
      var done = function(bytes) {
        HEAPU8.set(bytes, block);
        HEAPU32[got >> 2] = bytes.length;
        wakeUp(0);
      };
      var host = Module['host'];
      if (host && fd === 0) {
        var bytes = host['read'](capacity);
        if (bytes instanceof Promise)
          bytes.then(done);
        else
          done(bytes);
        return;
      }
      var fs = EarthradiusNode.files();
      for (;;) {
        try {
          var n = fs.readSync(fd, HEAPU8, block, capacity, null);
          HEAPU32[got >> 2] = n;
          wakeUp(0);
          return;
        } catch (e) {
          if (e.code === 'EOF') {
            HEAPU32[got >> 2] = 0;
            wakeUp(0);
            return;
          }
          if (e.code !== 'EAGAIN' && e.code !== 'EINTR') {
            wakeUp(EarthradiusNode.errno(e));
            return;
          }
          EarthradiusNode.pause();
        }
      }
    });
  },

  earthradius_write__deps: ['$EarthradiusNode'],
  earthradius_write: function(fd, bytes, count) {
    var host = Module['host'];
    if (host && (fd === 1 || fd === 2)) {
      host['write'](fd, HEAPU8.slice(bytes, bytes + count));
      return 0;
    }
    var fs = EarthradiusNode.files();
    while (count > 0) {
      try {
        var n = fs.writeSync(fd, HEAPU8, bytes, count, null);
        bytes += n;
        count -= n;
      } catch (e) {
        if (e.code !== 'EAGAIN' && e.code !== 'EINTR')
          return EarthradiusNode.errno(e);
        EarthradiusNode.pause();
      }
    }
    return 0;
  },

  earthradius_stream_open__deps: ['$EarthradiusNode'],
  earthradius_stream_open: function(fd) {
    if (Module['host'])
      return 1;
    try {
      EarthradiusNode.files().fstatSync(fd);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  earthradius_is_terminal: function(fd) {
    var host = Module['host'];
    if (host)
      return fd === 1 && host['terminal'] ? 1 : 0;
    return require('tty').isatty(fd) ? 1 : 0;
  },

  // As the C library names the character set of LC_CTYPE from the environment.
  earthradius_charset: function(out, room) {
    var host = Module['host'];
    var name = 'ANSI_X3.4-1968';
    if (host) {
      name = host['charset'] || name;
    } else {
      var env = process.env;
      var locale = env.LC_ALL || env.LC_CTYPE || env.LANG || '';
      var dot = locale.indexOf('.');
      if (dot >= 0)
        name = locale.substring(dot + 1).split('@')[0];
    }
    stringToUTF8(name, out, room);
  },

  earthradius_input_waits__deps: ['$EarthradiusNode'],
  earthradius_input_waits: function() {
    var host = Module['host'];
    if (host)
      return host['inputWaits']() ? 1 : 0;
    try {
      return EarthradiusNode.files().fstatSync(0).isFile() ? 0 : 1;
    } catch (e) {
      return 1;
    }
  },

  // The file name of the running program without its folder and ".js".
  earthradius_program: function(out, room) {
    var host = Module['host'];
    var name = 'earthradius';
    if (host)
      name = host['program'] || name;
    else if (typeof process == 'object' && process.argv.length > 1)
      name = require('path').basename(process.argv[1]).replace(/\.js$/, '');
    stringToUTF8(name, out, room);
  },
});

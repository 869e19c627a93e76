#!/usr/bin/env python3
"""The Windows program on a console: Wine started on a pseudo-terminal in a UTF-8 locale
makes one, and shows what the program writes to it on the terminal in UTF-8.

Usage: console_test.py EXE TESTS_EXE COMMAND...   (COMMAND runs a Windows program)

Three runs: the program on Wine's console as it starts (output code page 437, where the
program writes the OEM bytes), and on consoles set to code pages 65001 and 1252 by the
test executable (--child=codepage:N), where it writes its letters as wide characters.
Each must show "Universität" with its ä, take the answers typed on the terminal, show a
rejected typed "ä" again as it was typed, and end with status 0 after the answer n. Wine's
console adds escape sequences of its own; they are taken out before comparing."""

import os
import pty
import re
import select
import sys
import time
import tty

TIMEOUT = 30.0  # seconds for each question to arrive, and for the end


def shown(raw):
    """The text as the terminal shows it: Wine writes a line's trailing blanks as cursor
    moves, and its LF reaches the terminal as CR LF."""
    text = re.sub(rb"\x1b\[(\d*)C", lambda m: b" " * int(m.group(1) or b"1"), raw)
    text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07", b"", text)
    return text.replace(b"\r\r\n", b"\r\n")


class Terminal:
    def __init__(self, command):
        env = dict(os.environ, LC_ALL="C.UTF-8", TERM="xterm")
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            # Raw from the start: keys typed before Wine's console takes the terminal over
            # must not be echoed by the terminal itself.
            tty.setraw(0)
            os.execvpe(command[0], command, env)
        self.raw = b""
        self.seen = 0  # the shown text up to here has been matched

    def read_until(self, text):
        """Reads until the shown text holds text after what was matched before; False when
        it does not come in time."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            at = shown(self.raw).find(text, self.seen)
            if at >= 0:
                self.seen = at + len(text)
                return True
            left = deadline - time.monotonic()
            if left <= 0 or not self.read(left):
                return False

    def read(self, wait):
        ready, _, _ = select.select([self.fd], [], [], wait)
        if not ready:
            return False
        try:
            block = os.read(self.fd, 65536)
        except OSError:  # the other side has closed the terminal
            return False
        self.raw += block
        return bool(block)

    def type(self, keys):
        os.write(self.fd, keys)

    def finish(self):
        """The exit status once the program has ended, or None when it has not in time."""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            self.read(0.1)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                while self.read(0.1):
                    pass
                os.close(self.fd)
                return os.waitstatus_to_exitcode(status)
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        os.close(self.fd)
        return None


# The questions in order, each with the keys typed at it: a rejected "ä" (it comes back as
# the default), then 7,5 for the first azimuth; the defaults for the rest; then n.
DIALOGUE = [
    (b"   azimuth in deg =  ( 7.2) ", "\u00e4\r".encode()),
    ("   azimuth in deg =  (\u00e4) ".encode(), b"7,5\r"),
    (b"  altitude in deg =  (39.5) ", b"\r"),
    (b"   azimuth in deg =  (39.1) ", b"\r"),
    (b"  altitude in deg =  (43.0) ", b"\r"),
    (b" distance between the sites in km =  (2035) ", b"\r"),
    (b" declination of the sun in deg =  (1.13) ", b"\r"),
    (b" Result: RE = 6433.8 km\r\n=======================\r\n\r\n once more (y/n) ?  (y) ", b"n\r"),
]
AUTHOR = "          K. Brandhorst, Universit\u00e4t Lindwerder, Germany\r\n".encode()


def run(name, command):
    terminal = Terminal(command)
    failures = []
    if not terminal.read_until(AUTHOR):
        failures.append("the author line with its \u00e4 was not shown")
    for question, keys in DIALOGUE:
        if not terminal.read_until(question):
            failures.append("not shown: %r" % question)
            break
        terminal.type(keys)
    status = terminal.finish()
    if status is None:
        failures.append("the program did not end")
    elif status != 0:
        failures.append("exit status %d" % status)
    for failure in failures:
        print("%s: %s" % (name, failure))
    if failures:
        print("%s: the terminal showed:\n%r" % (name, shown(terminal.raw)))
    else:
        print("%s: passed" % name)
    return not failures


def main():
    exe, tests_exe, emulator = sys.argv[1], sys.argv[2], sys.argv[3:]
    runs = [
        ("console code page 437", emulator + [exe]),
        ("console code page 65001", emulator + [tests_exe, "--child=codepage:65001"]),
        ("console code page 1252", emulator + [tests_exe, "--child=codepage:1252"]),
    ]
    results = [run(name, command) for name, command in runs]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())

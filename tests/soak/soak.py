#!/usr/bin/env python3
"""Soak of earthradius through a pipe: PASSES passes of a fixed mix, then the answer n.

  tests/soak/soak.py EXE PASSES [--input-only]

The mix, in turn: all defaults; typed values with decimal commas; rejected entries (each
rung with the bell and asked again) before valid ones; an observation with no solution;
one with two solutions; lines of 300 characters. Every pass but the last is answered y. The input is streamed
through a pipe while the output is read and counted; at the end the script checks exit
status 0, one once-more question per pass, one bell per rejected entry, and prints the
peak resident memory of the program (VmHWM, KiB), read while it waits at the last
question, before the final answer n is sent. --input-only writes the whole input to
standard output instead (for valgrind.sh).
"""
import os
import subprocess
import sys
import threading

PASSES_OF_MIX = [
    # all defaults
    (b"\n\n\n\n\n\n", 0),
    # typed values, decimal commas
    (b"7,2\n39,5\n39,1\n43,0\n2035\n1,13\n", 0),
    # rejected entries first: comma pair, trailing blank, letters, lone sign, bare exponent
    (b"7,2,1\n7.2\n39.5 \n39.5\nabc\n39.1\n-\n43.0\n2035x\n2035\n1e\n1.13\n", 6),
    # no solution at site 1
    (b"100\n5\n39.1\n43.0\n2035\n20\n", 0),
    # two solutions at site 1
    (b"150\n5\n39.1\n43.0\n2035\n20\n", 0),
    # long lines: a rejected 300-character entry, a distance of 300 digits
    (b"7.2\n39.5\n39.1\n" + b"4" * 299 + b"x\n43\n" + b"0" * 296 + b"2035\n1.13\n", 1),
]


def passes(count, last=b"n\n"):
    """Yields (input bytes, bells) for count passes, the last answered with last."""
    for i in range(count):
        data, bells = PASSES_OF_MIX[i % len(PASSES_OF_MIX)]
        yield data + (last if i == count - 1 else b"y\n"), bells


def feed(pipe, count):
    """Everything but the final answer."""
    chunk = []
    size = 0
    for data, _ in passes(count, last=b""):
        chunk.append(data)
        size += len(data)
        if size >= 1 << 16:
            pipe.write(b"".join(chunk))
            chunk, size = [], 0
    pipe.write(b"".join(chunk))
    pipe.flush()


def peak_rss(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    exe, count = sys.argv[1], int(sys.argv[2])
    if "--input-only" in sys.argv[3:]:
        out = sys.stdout.buffer
        for data, _ in passes(count):
            out.write(data)
        return
    bells = sum(b for _, b in passes(count))

    child = subprocess.Popen([exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    writer = threading.Thread(target=feed, args=(child.stdin, count))
    writer.start()
    questions = rings = 0
    peak = None
    tail = b""
    question = b" once more (y/n) ? "
    while True:
        block = os.read(child.stdout.fileno(), 1 << 20)
        if not block:
            break
        joined = tail + block
        questions += joined.count(question) - tail.count(question)
        rings += block.count(b"\a")
        tail = joined[-(len(question) - 1):]
        if questions == count and peak is None:
            # The program waits at the last question: all passes are behind it.
            writer.join()
            peak = peak_rss(child.pid)
            child.stdin.write(b"n\n")
            child.stdin.close()
    writer.join()
    child.wait()

    print(f"passes {count}: exit status {child.returncode}, {questions} questions, "
          f"{rings} bells, peak RSS {peak} KiB")
    if child.returncode != 0 or questions != count or rings != bells:
        sys.exit(f"soak failed: expected status 0, {count} questions, {bells} bells")


if __name__ == "__main__":
    main()

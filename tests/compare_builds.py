#!/usr/bin/env python3
"""Two builds of the program on the same random dialogue, compared line by line.

    compare_builds.py [--runs N] [--seed S] [--identical] [--input FILE] [--batch]
                      [--times] [--args ARGS] EXE_A EXE_B [--emulator-a CMD] [--emulator-b CMD]

Writes one input of N passes (observations typed into the dialogue, then "y" to go on),
runs both programs on it (either inside an emulator, e.g. "qemu-aarch64 -L ..."), and
counts the output lines that differ: the " Result: RE =" lines, the " phi1 =" / " phi2 ="
lines of two solutions, and all others. Most passes are real geometry: two sites on the
earth, the sun above both at one instant, their azimuths and altitudes as an observer
would type them (to 0.1 to 0.0001 degree) and the distance on a sphere of 6371 km
with an error of a few per cent; the rest are random numbers of the dialogue's ranges,
most of which have no solution. With --batch the same observations go through the batch
mode as the rows of one table (every figure in the shortest text of its double, so any
bit that differs shows), with --times each site at an instant of its own in place of the
declination (instants within a few hours of each other, 1900 to 2100); --args adds options to both command lines (e.g. "--details",
which writes every choice of triangles with its radius).

Exit status 1 when a result line differs, when fewer than 99.99 % of the phi lines are
identical, when any other line differs, or with --identical when any byte differs.
"""
import argparse
import datetime
import math
import random
import shlex
import subprocess
import sys
import tempfile
import time


def observation(rng):
    """The six answers of one pass, as text."""
    if rng.random() < 0.15:
        values = [rng.uniform(-180, 180), rng.uniform(-5, 90), rng.uniform(-180, 180),
                  rng.uniform(-5, 90), rng.uniform(1, 20000), rng.uniform(-23.5, 23.5)]
        return [f"{v:.{rng.randint(1, 4)}f}" for v in values]
    while True:
        declination = math.radians(rng.uniform(-23.44, 23.44))
        lat1 = math.radians(rng.uniform(-70, 70))
        lat2 = max(-1.4, min(1.4, lat1 + math.radians(rng.uniform(-40, 40))))
        hour1 = math.radians(rng.uniform(-80, 80))
        hour2 = hour1 + math.radians(rng.uniform(-40, 40))
        answers = []
        for lat, hour in ((lat1, hour1), (lat2, hour2)):
            sin_alt = (math.sin(lat) * math.sin(declination) +
                       math.cos(lat) * math.cos(declination) * math.cos(hour))
            altitude = math.asin(max(-1.0, min(1.0, sin_alt)))
            # Azimuth from the south point, positive toward the west.
            azimuth = math.atan2(math.sin(hour),
                                 math.cos(hour) * math.sin(lat) -
                                 math.tan(declination) * math.cos(lat))
            answers.append((math.degrees(azimuth), math.degrees(altitude)))
        if min(a[1] for a in answers) < 2:
            continue
        central = math.acos(max(-1.0, min(1.0, math.sin(lat1) * math.sin(lat2) +
                                          math.cos(lat1) * math.cos(lat2) *
                                          math.cos(hour1 - hour2))))
        if central < 0.002:
            continue
        distance = 6371 * central * rng.uniform(0.97, 1.03)
        places = rng.randint(1, 4)
        text = [f"{answers[0][0]:.{places}f}", f"{answers[0][1]:.{places}f}",
                f"{answers[1][0]:.{places}f}", f"{answers[1][1]:.{places}f}",
                f"{distance:.{rng.randint(0, 2)}f}", f"{math.degrees(declination):.2f}"]
        # Some typed with the decimal comma, as the dialogue takes it.
        if rng.random() < 0.1:
            text = [t.replace(".", ",") for t in text]
        return text


def instant(rng, day, minutes):
    """An instant of the day given, the minutes after midnight UTC, as ISO 8601 text."""
    when = day + datetime.timedelta(minutes=minutes)
    return when.strftime("%Y-%m-%dT%H:%M:%S") + "Z"


def make_input(runs, seed, batch, times=False):
    rng = random.Random(seed)
    if batch and times:
        rows = ["azimuth1;altitude1;azimuth2;altitude2;distance;time1;time2"]
        for _ in range(runs):
            answers = observation(rng)[:5]
            day = datetime.datetime(rng.randint(1900, 2099), 1, 1) + datetime.timedelta(
                days=rng.randint(0, 364))
            minutes = rng.uniform(360, 1080)
            rows.append(";".join(answers + [instant(rng, day, minutes),
                                            instant(rng, day, minutes + rng.uniform(-300, 300))]))
        return ("\n".join(rows) + "\n").encode()
    if batch:
        rows = ["azimuth1;altitude1;azimuth2;altitude2;distance;declination"]
        rows += [";".join(observation(rng)) for _ in range(runs)]
        return ("\n".join(rows) + "\n").encode()
    lines = []
    for i in range(runs):
        lines += observation(rng)
        lines.append("y" if i + 1 < runs else "n")
    return ("\n".join(lines) + "\n").encode()


def run(exe, emulator, options, data):
    command = (shlex.split(emulator) if emulator else []) + [exe] + options
    start = time.monotonic()
    done = subprocess.run(command, input=data, stdout=subprocess.PIPE, check=False)
    return done.stdout, done.returncode, time.monotonic() - start


def kind(line):
    if line.startswith(b" Result: RE ="):
        return "result"
    if line.startswith(b" phi1 =") or line.startswith(b" phi2 ="):
        return "phi"
    return "other"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe_a")
    parser.add_argument("exe_b")
    parser.add_argument("--emulator-a", default="")
    parser.add_argument("--emulator-b", default="")
    parser.add_argument("--runs", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--identical", action="store_true",
                        help="require the two outputs byte for byte")
    parser.add_argument("--input", help="also write the input to this file")
    parser.add_argument("--batch", action="store_true",
                        help="the observations as one table through --batch")
    parser.add_argument("--times", action="store_true",
                        help="with --batch, each site at its own instant")
    parser.add_argument("--args", default="", help="options for both programs")
    args = parser.parse_args()

    data = make_input(args.runs, args.seed, args.batch, args.times)
    if args.input:
        with open(args.input, "wb") as f:
            f.write(data)
    options = (["--batch"] if args.batch else []) + shlex.split(args.args)
    out_a, status_a, time_a = run(args.exe_a, args.emulator_a, options, data)
    out_b, status_b, time_b = run(args.exe_b, args.emulator_b, options, data)
    lines_a, lines_b = out_a.split(b"\n"), out_b.split(b"\n")

    counts = {k: [0, 0] for k in ("result", "phi", "other")}  # lines, differing
    shown = 0
    for a, b in zip(lines_a, lines_b):
        k = kind(a)
        counts[k][0] += 1
        if a != b:
            counts[k][1] += 1
            if shown < 10:
                shown += 1
                print(f"  A: {a.decode('latin-1').rstrip()}\n  B: {b.decode('latin-1').rstrip()}")
    print(f"{args.runs} passes, {len(data)} bytes of input; {args.exe_a}: {time_a:.2f} s, "
          f"{args.exe_b}: {time_b:.2f} s")
    for k, (total, differing) in counts.items():
        share = 100.0 * (total - differing) / total if total else 100.0
        print(f"  {k:6} lines: {total:8}, differing {differing:6}, {share:9.5f} % identical")

    failed = []
    if status_a != status_b:
        failed.append(f"exit statuses {status_a} and {status_b}")
    if len(lines_a) != len(lines_b):
        failed.append(f"{len(lines_a)} and {len(lines_b)} lines")
    if counts["result"][1]:
        failed.append("result lines differ")
    phi_total, phi_differing = counts["phi"]
    if phi_total and (phi_total - phi_differing) < 0.9999 * phi_total:
        failed.append("fewer than 99.99 % of the phi lines identical")
    if counts["other"][1]:
        failed.append("other lines differ")
    if args.identical and out_a != out_b:
        failed.append("the outputs are not byte-identical")
    if failed:
        print("FAILED: " + "; ".join(failed))
        return 1
    print("agreement as required" + (" (byte-identical)" if out_a == out_b else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Whole-program comparison of factpow with a peer program: the GMP-based one,
or another build of factpow (such as bench/factpow_portable, which runs the
transform's portable passes only). Needs /usr/bin/time (Debian package time).

For each input the two programs are run alternately (A, B, A, B, ...) so that
changes in machine load hit both alike. Every run's output must be identical
byte for byte between the two. Prints, per input, the median wall time, user
and system time, peak memory (max RSS) and page faults of each program, and
the ratios. With --baseline, an earlier build of factpow takes its turn in
the same alternation, so that before and after are measured side by side.

usage: compare.py FACTPOW PEER [--baseline OLD_FACTPOW] [--runs N] [--input "n1 n2 n3"]...
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

DEFAULT_INPUTS = ["400 300 999999999999", "400 255 999999999999", "200 100 1000", "100 50 7", "10 3 999999999999"]


def run_once(program, stdin_path):
    """Runs the program with stdin from a file under /usr/bin/time, which
    reports the program's own peak memory and page faults. Returns (output,
    wall seconds, user seconds, system seconds, max RSS KiB, minor faults)."""
    with open(stdin_path, "rb") as stdin, tempfile.TemporaryFile() as stdout, \
            tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        start = time.perf_counter()
        child = subprocess.Popen(["/usr/bin/time", "-f", "%M %R", "-o", report.name, program],
                                 stdin=stdin, stdout=stdout, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit("%s exited with status %d" % (program, os.waitstatus_to_exitcode(status)))
        rss, faults = (int(field) for field in report.read().split()[-2:])
        stdout.seek(0)
        return stdout.read(), wall, usage.ru_utime, usage.ru_stime, rss, faults


def measure(programs, text, runs):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(text + "\n")
        stdin_path = f.name
    try:
        samples = {p: [] for p in programs}
        outputs = {}
        for _ in range(runs):
            for program in programs:
                output, *figures = run_once(program, stdin_path)
                if outputs.setdefault(program, output) != output:
                    sys.exit("%s gave different outputs on %r" % (program, text))
                samples[program].append(figures)
        if len(set(outputs.values())) != 1:
            sys.exit("outputs differ on %r" % text)
        return {p: [statistics.median(column) for column in zip(*samples[p])] for p in programs}
    finally:
        os.unlink(stdin_path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("factpow")
    parser.add_argument("peer")
    parser.add_argument("--baseline")
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--input", action="append")
    args = parser.parse_args()
    programs = [args.factpow, args.peer]
    if args.baseline:
        programs.insert(0, args.baseline)
    # Each program is named by its path as given (any two builds can be
    # compared, such as factpow and bench/factpow_portable).
    width = max(len(program) for program in programs + ["ratio (baseline)"])
    print("median of %d alternating runs each; outputs identical byte for byte" % args.runs)
    print("%-22s %-*s %9s %9s %9s %9s %7s" % ("input", width, "program", "wall ms", "user ms", "sys ms", "RSS KiB",
                                            "faults"))
    for text in args.input or DEFAULT_INPUTS:
        result = measure(programs, text, args.runs)
        for program in programs:
            wall, user, system, rss, faults = result[program]
            print("%-22s %-*s %9.2f %9.2f %9.2f %9d %7d" % (text, width, program, wall * 1e3, user * 1e3,
                                                          system * 1e3, rss, faults))
        theirs = result[args.peer]
        for program in programs[:-1]:
            ours = result[program]
            label = "ratio (baseline)" if program == args.baseline else "ratio"
            print("%-22s %-*s %9.2f %29s %9.2f" % ("", width, label, ours[0] / theirs[0], "", ours[3] / theirs[3]))
    return 0


if __name__ == "__main__":
    sys.exit(main())

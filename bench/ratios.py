#!/usr/bin/env python3
"""Runs bench/number_bench's library operations beside GMP's and prints one
table: the ratio of BigInt's time to GMP's on the same numbers, by size, and
how BigInt's time grows from 10^6 to 2*10^6 digits.

With --loop, runs bench/loop_bench instead, whose calls refill their values
as a user's loop does, and prints each ratio with the page faults per call
of BigInt and of GMP beside it.

Usage: python3 bench/ratios.py build/bench/bench/number_bench [--min-time SECONDS]
       python3 bench/ratios.py --loop build/bench/bench/loop_bench [--min-time SECONDS]
"""
import argparse
import json
import subprocess
import sys

# (row label, BigInt benchmark, GMP benchmark, extra argument after the size)
ROWS = [
    ("multiply n x n", "BM_Multiply", "BM_GmpMultiply", None),
    ("divide n by n/2", "BM_Divide", "BM_GmpDivide", 2),
    ("divide n by n/10", "BM_Divide", "BM_GmpDivide", 10),
    ("modulo n by n/2", "BM_Modulo", "BM_GmpModulo", 2),
    ("modulo n by n/10", "BM_Modulo", "BM_GmpModulo", 10),
    ("print hex", "BM_PrintHex", "BM_GmpPrintHex", None),
    ("parse hex", "BM_ParseHex", "BM_GmpParseHex", None),
]
LOOP_ROWS = [
    ("multiply n x n", "BM_LoopMultiply", "BM_GmpLoopMultiply", None),
    ("divide n by n/2", "BM_LoopDivide", "BM_GmpLoopDivide", 2),
    ("divide n by n/10", "BM_LoopDivide", "BM_GmpLoopDivide", 10),
    ("modulo n by n/2", "BM_LoopModulo", "BM_GmpLoopModulo", 2),
    ("modulo n by n/10", "BM_LoopModulo", "BM_GmpLoopModulo", 10),
    ("print hex (decimal value to hex text)", "BM_LoopPrintHex", "BM_GmpLoopPrintHex", None),
    ("parse hex (hex text to decimal value)", "BM_LoopParseHex", "BM_GmpLoopParseHex", None),
    ("decimal text in and out", "BM_LoopDecimalText", "BM_GmpLoopDecimalText", None),
]
SIZES = [1000, 10000, 100000, 1000000]
GROWTH = (1000000, 2000000)


def run(binary, rows, min_time):
    """Each benchmark's time in microseconds and its faults per call (if counted)."""
    names = sorted({r[1] for r in rows} | {r[2] for r in rows})
    pattern = "^(" + "|".join(names) + ")/"
    out = subprocess.run([binary, "--benchmark_filter=" + pattern, "--benchmark_format=json",
                          "--benchmark_min_time=%g" % min_time],
                         check=True, stdout=subprocess.PIPE, text=True).stdout
    times, faults = {}, {}
    for b in json.loads(out)["benchmarks"]:
        times[b["name"]] = b["real_time"]  # microseconds, as each benchmark sets
        faults[b["name"]] = b.get("faults")
    return times, faults


def key(name, size, extra):
    return "%s/%d" % (name, size) + ("" if extra is None else "/%d" % extra)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--loop", action="store_true", help="the binary is loop_bench")
    parser.add_argument("--min-time", type=float, default=0.2)
    args = parser.parse_args()
    if args.loop:
        return print_loop_table(*run(args.binary, LOOP_ROWS, args.min_time))
    times, _ = run(args.binary, ROWS, args.min_time)
    header = ["operation"] + ["%d digits" % s for s in SIZES] + ["time 2*10^6 / 10^6"]
    print("BigInt time / GMP time on the same numbers (medians of one run)")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for label, ours, gmp, extra in ROWS:
        cells = [label]
        for size in SIZES:
            a, b = times.get(key(ours, size, extra)), times.get(key(gmp, size, extra))
            cells.append("%.2f" % (a / b) if a and b else "-")
        big, bigger = (times.get(key(ours, s, extra)) for s in GROWTH)
        cells.append("%.2f" % (bigger / big) if big and bigger else "-")
        print("| " + " | ".join(cells) + " |")
    return 0


def print_loop_table(times, faults):
    header = ["operation"] + ["%d digits" % s for s in SIZES]
    print("BigInt time / GMP time, called in a loop that refills the values (medians of one run);")
    print("in brackets the minor page faults per call, BigInt's / GMP's")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for label, ours, gmp, extra in LOOP_ROWS:
        cells = [label]
        for size in SIZES:
            a, b = key(ours, size, extra), key(gmp, size, extra)
            if times.get(a) and times.get(b):
                cells.append("%.2f (%.0f / %.0f)" % (times[a] / times[b], faults[a] or 0, faults[b] or 0))
            else:
                cells.append("-")
        print("| " + " | ".join(cells) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())

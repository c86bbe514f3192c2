#!/usr/bin/env python3
"""Runs bench/number_bench's library operations beside GMP's and prints one
table: the ratio of BigInt's time to GMP's on the same numbers, by size, and
how BigInt's time grows from 10^6 to 2*10^6 digits.

Given several builds (LABEL=PATH, or a bare path), runs them in alternating
rounds in one sitting and prints a table per build, each cell the median of
the rounds' ratios, so that builds are compared under the same load.

Usage: python3 bench/ratios.py build/bench/bench/number_bench [--min-time SECONDS]
       python3 bench/ratios.py before=OLD/number_bench after=NEW/number_bench --rounds 5
"""
import argparse
import json
import statistics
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
SIZES = [1000, 10000, 100000, 1000000]
GROWTH = (1000000, 2000000)


def run(binary, min_time):
    names = sorted({r[1] for r in ROWS} | {r[2] for r in ROWS})
    pattern = "^(" + "|".join(names) + ")/"
    out = subprocess.run([binary, "--benchmark_filter=" + pattern, "--benchmark_format=json",
                          "--benchmark_min_time=%g" % min_time],
                         check=True, stdout=subprocess.PIPE, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        times[b["name"]] = b["real_time"]  # microseconds, as each benchmark sets
    return times


def key(name, size, extra):
    return "%s/%d" % (name, size) + ("" if extra is None else "/%d" % extra)


def cells_of(times):
    """The table's numbers for one run: {(row, column): value}."""
    cells = {}
    for label, ours, gmp, extra in ROWS:
        for size in SIZES:
            a, b = times.get(key(ours, size, extra)), times.get(key(gmp, size, extra))
            if a and b:
                cells[(label, size)] = a / b
        big, bigger = (times.get(key(ours, s, extra)) for s in GROWTH)
        if big and bigger:
            cells[(label, "growth")] = bigger / big
    return cells


def print_table(title, runs):
    header = ["operation"] + ["%d digits" % s for s in SIZES] + ["time 2*10^6 / 10^6"]
    print(title)
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for label, _, _, _ in ROWS:
        row = [label]
        for column in SIZES + ["growth"]:
            values = [cells[(label, column)] for cells in runs if (label, column) in cells]
            row.append("%.2f" % statistics.median(values) if values else "-")
        print("| " + " | ".join(row) + " |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("builds", nargs="+", help="PATH or LABEL=PATH of number_bench")
    parser.add_argument("--min-time", type=float, default=0.2)
    parser.add_argument("--rounds", type=int, default=1)
    args = parser.parse_args()
    builds = [b.split("=", 1) if "=" in b else (b, b) for b in args.builds]
    runs = {label: [] for label, _ in builds}
    for _ in range(args.rounds):
        for label, path in builds:
            runs[label].append(cells_of(run(path, args.min_time)))
    for index, (label, _) in enumerate(builds):
        if index:
            print()
        what = "medians of %d alternating rounds" % args.rounds if args.rounds > 1 else "medians of one run"
        title = "BigInt time / GMP time on the same numbers (%s)" % what
        print_table(title if len(builds) == 1 else "%s: %s" % (label, title), runs[label])
    return 0


if __name__ == "__main__":
    sys.exit(main())

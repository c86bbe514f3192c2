#!/usr/bin/env python3
"""Runs bench/number_bench's library operations beside GMP's and prints one
table: the ratio of BigInt's time to GMP's on the same numbers, by size, and
how BigInt's time grows from 10^6 to 2*10^6 digits.

Given several builds (LABEL=PATH, or a bare path), runs them in alternating
rounds in one sitting and prints a table per build, each cell the median of
the rounds' ratios, so that builds are compared under the same load.

With --loop, the builds are bench/loop_bench instead, whose calls refill
their values as a user's loop does; each ratio has the page faults per call
of BigInt and of GMP beside it, and there is no growth column. Its sizes
run from 1 digit to 10^6, and its last rows are the operators beside GMP's
mpz_class and Boost's cpp_int (up to 10^4 digits; the cpp_int rows show
"-" where loop_bench was built without Boost's headers). --rows keeps the
rows whose label contains any of the words given.

Usage: python3 bench/ratios.py build/bench/bench/number_bench [--min-time SECONDS]
       python3 bench/ratios.py before=OLD/number_bench after=NEW/number_bench --rounds 5
       python3 bench/ratios.py --loop build/bench/bench/loop_bench
       python3 bench/ratios.py --loop before=OLD/loop_bench after=NEW/loop_bench --rows multiply divide
       python3 bench/ratios.py --loop --only add build/bench/bench/loop_bench
       python3 bench/ratios.py --only base build/bench/bench/number_bench
"""
import argparse
import json
import re
import statistics
import subprocess
import sys

# (row label, BigInt benchmark, GMP benchmark, extra argument after the size
# [, the row's sizes when they are not SIZES])
MODULUS_SIZES = [100, 300, 1000, 3000]
ROOT_SIZES = [10, 100, 1000, 10000, 100000]
ROWS = [
    ("multiply n x n", "BM_Multiply", "BM_GmpMultiply", None),
    ("divide n by n/2", "BM_Divide", "BM_GmpDivide", 2),
    ("divide n by n/10", "BM_Divide", "BM_GmpDivide", 10),
    ("modulo n by n/2", "BM_Modulo", "BM_GmpModulo", 2),
    ("modulo n by n/10", "BM_Modulo", "BM_GmpModulo", 10),
    ("print hex", "BM_PrintHex", "BM_GmpPrintHex", None),
    ("parse hex", "BM_ParseHex", "BM_GmpParseHex", None),
    ("print base 3", "BM_PrintRadix", "BM_GmpPrintRadix", 3),
    ("parse base 3", "BM_ParseRadix", "BM_GmpParseRadix", 3),
    ("print base 8", "BM_PrintRadix", "BM_GmpPrintRadix", 8),
    ("parse base 8", "BM_ParseRadix", "BM_GmpParseRadix", 8),
    ("print base 36", "BM_PrintRadix", "BM_GmpPrintRadix", 36),
    ("parse base 36", "BM_ParseRadix", "BM_GmpParseRadix", 36),
    # The functions of bench/functions_bench.cpp (gcd of random n-digit
    # values; for the combinatorial ones the column is n).
    ("gcd n, n", "BM_Gcd", "BM_GmpGcd", None),
    ("gcdext n, n", "BM_GcdExt", "BM_GmpGcdExt", None),
    ("sqrtrem n", "BM_Sqrtrem", "BM_GmpSqrtrem", None),
    ("root n, 3 (k-th root of n digits; only to 10^5)", "BM_Root", "BM_GmpRoot", 3, ROOT_SIZES),
    ("root n, 5", "BM_Root", "BM_GmpRoot", 5, ROOT_SIZES),
    ("root n, 100", "BM_Root", "BM_GmpRoot", 100, ROOT_SIZES),
    ("powm n, n, n (odd modulus; only to 3,000 digits)", "BM_Powm", "BM_GmpPowm", None, MODULUS_SIZES),
    ("powm n, n, n (even modulus)", "BM_PowmEven", "BM_GmpPowmEven", None, MODULUS_SIZES),
    ("probable prime n (25 Miller-Rabin rounds; GMP: the same over mpz_powm)", "BM_ProbablePrime",
     "BM_GmpProbablePrime", None, MODULUS_SIZES[:3]),
    ("factorial n! (column: n)", "BM_Factorial", "BM_GmpFactorial", None),
    ("n! and its decimal text (column: n)", "BM_FactorialText", "BM_GmpFactorialText", None),
    ("binomial C(n, n/2) (column: n)", "BM_Binomial", "BM_GmpBinomial", None),
    ("fibonacci F(n) (column: n)", "BM_Fibonacci", "BM_GmpFibonacci", None),
]
LOOP_ROWS = [
    ("add n + n", "BM_LoopAdd", "BM_GmpLoopAdd", None),
    ("subtract n - n", "BM_LoopSubtract", "BM_GmpLoopSubtract", None),
    ("multiply n x n", "BM_LoopMultiply", "BM_GmpLoopMultiply", None),
    ("divide n by n/2", "BM_LoopDivide", "BM_GmpLoopDivide", 2),
    ("divide n by n/10", "BM_LoopDivide", "BM_GmpLoopDivide", 10),
    ("modulo n by n/2", "BM_LoopModulo", "BM_GmpLoopModulo", 2),
    ("modulo n by n/10", "BM_LoopModulo", "BM_GmpLoopModulo", 10),
    ("print hex (decimal value to hex text)", "BM_LoopPrintHex", "BM_GmpLoopPrintHex", None),
    ("parse hex (hex text to decimal value)", "BM_LoopParseHex", "BM_GmpLoopParseHex", None),
    ("decimal text in and out", "BM_LoopDecimalText", "BM_GmpLoopDecimalText", None),
]
# The operators into a fresh value, beside the same expression on each peer.
for _label, _name in [("a * b + h", "BM_OpMultiplyAdd"), ("a / h", "BM_OpDivide"), ("a % h", "BM_OpModulo"),
                      ("a < b", "BM_OpLess")]:
    for _peer, _peer_type in [("mpz_class", "mpz_class"), ("cpp_int", "CppInt")]:
        LOOP_ROWS.append(("%s (operator) vs %s" % (_label, _peer), "%s<BigInt>" % _name,
                          "%s<%s>" % (_name, _peer_type), None))
# The small sizes show what a call costs beside its digits (rows without
# them show "-").
SIZES = [10, 100, 1000, 10000, 100000, 1000000]
# The loop table starts at one digit: there the cost of a call, not of its
# digits, is measured (rows without the small sizes show "-").
LOOP_SIZES = [1, 10, 50, 100, 300, 1000, 10000, 100000, 1000000]
GROWTH = (1000000, 2000000)


def run(binary, rows, min_time):
    """Each benchmark's time in microseconds, and its faults per call where counted."""
    names = sorted({r[1] for r in rows} | {r[2] for r in rows})
    pattern = "^(" + "|".join(re.escape(n) for n in names) + ")/"
    out = subprocess.run([binary, "--benchmark_filter=" + pattern, "--benchmark_format=json",
                          "--benchmark_min_time=%g" % min_time],
                         check=True, stdout=subprocess.PIPE, text=True).stdout
    times, faults = {}, {}
    for b in json.loads(out)["benchmarks"]:
        times[b["name"]] = b["real_time"]  # microseconds, as each benchmark sets
        faults[b["name"]] = b.get("faults", 0.0)
    return times, faults


def key(name, size, extra):
    return "%s/%d" % (name, size) + ("" if extra is None else "/%d" % extra)


def cells_of(measured, rows, sizes):
    """The table's numbers for one run: {(row, column): (ratio, our faults, GMP's faults)}."""
    times, faults = measured
    cells = {}
    for row in rows:
        label, ours, gmp, extra = row[:4]
        for size in row_sizes(row, sizes):
            a, b = key(ours, size, extra), key(gmp, size, extra)
            if times.get(a) and times.get(b):
                cells[(label, size)] = (times[a] / times[b], faults[a], faults[b])
        big, bigger = (times.get(key(ours, s, extra)) for s in GROWTH)
        if big and bigger:
            cells[(label, "growth")] = (bigger / big, 0.0, 0.0)
    return cells


def row_sizes(row, default):
    return row[4] if len(row) > 4 else default


def print_table(title, runs, rows, loop):
    sizes = LOOP_SIZES if loop else sorted({s for row in rows for s in row_sizes(row, SIZES)})
    columns = sizes if loop else sizes + ["growth"]
    header = ["operation"] + ["%d digits" % s for s in sizes] + ([] if loop else ["time 2*10^6 / 10^6"])
    print(title)
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for label in (r[0] for r in rows):
        row = [label]
        for column in columns:
            values = [cells[(label, column)] for cells in runs if (label, column) in cells]
            if not values:
                row.append("-")
                continue
            text = "%.2f" % statistics.median(v[0] for v in values)
            if loop:
                text += " (%.0f / %.0f)" % (statistics.median(v[1] for v in values),
                                            statistics.median(v[2] for v in values))
            row.append(text)
        print("| " + " | ".join(row) + " |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("builds", nargs="+", help="PATH or LABEL=PATH of number_bench (of loop_bench with --loop)")
    parser.add_argument("--loop", action="store_true", help="the builds are loop_bench")
    parser.add_argument("--min-time", type=float, default=0.2)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--only", metavar="TEXT", help="only the rows whose operation contains TEXT")
    parser.add_argument("--rows", nargs="+", metavar="WORD", help="only the rows whose operation contains a WORD")
    args = parser.parse_args()
    rows = LOOP_ROWS if args.loop else ROWS
    if args.only:
        rows = [r for r in rows if args.only in r[0]]
    if args.rows:
        rows = [r for r in rows if any(word in r[0] for word in args.rows)]
    builds = [b.split("=", 1) if "=" in b else (b, b) for b in args.builds]
    runs = {label: [] for label, _ in builds}
    for _ in range(args.rounds):
        for label, path in builds:
            runs[label].append(cells_of(run(path, rows, args.min_time), rows, LOOP_SIZES if args.loop else SIZES))
    for index, (label, _) in enumerate(builds):
        if index:
            print()
        what = "medians of %d alternating rounds" % args.rounds if args.rounds > 1 else "medians of one run"
        title = "BigInt time / GMP time on the same numbers (%s)" % what
        if args.loop:
            title += ", called in a loop that refills the values; in brackets the page faults per call, BigInt's / GMP's"
        print_table(title if len(builds) == 1 else "%s: %s" % (label, title), runs[label], rows, args.loop)
    return 0


if __name__ == "__main__":
    sys.exit(main())

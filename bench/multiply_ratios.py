#!/usr/bin/env python3
"""Ratio of BigInt multiplication to GMP's mpz_mul by size, from number_bench.

Runs each given number_bench build in alternating rounds (so that load on the
machine falls on all of them alike), takes the median time per benchmark over
the rounds, and prints one table: for every build, multiply and square time
divided by GMP's multiply time measured in the same run of that build.

Usage: bench/multiply_ratios.py [--rounds N] LABEL=PATH/number_bench ...
"""
import argparse
import json
import statistics
import subprocess
import sys

SIZES = [1000, 10000, 100000, 1000000]
FILTER = "BM_(Multiply|Square|GmpMultiply)/(" + "|".join(str(n) for n in SIZES) + ")$"


def run_once(binary):
    out = subprocess.run(
        [binary, "--benchmark_filter=" + FILTER, "--benchmark_format=json", "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True).stdout
    return {b["name"]: b["real_time"] for b in json.loads(out)["benchmarks"]}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("builds", nargs="+", help="LABEL=path to number_bench")
    args = parser.parse_args()
    builds = [b.split("=", 1) for b in args.builds]
    times = {label: {} for label, _ in builds}
    for _ in range(args.rounds):
        for label, binary in builds:
            for name, t in run_once(binary).items():
                times[label].setdefault(name, []).append(t)
    median = {label: {name: statistics.median(ts) for name, ts in named.items()} for label, named in times.items()}
    header = ["digits", "GMP mul (us)"]
    for label, _ in builds:
        header += [f"{label} mul (us)", f"{label} mul/GMP", f"{label} sqr/GMP"]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for n in SIZES:
        gmp = median[builds[0][0]][f"BM_GmpMultiply/{n}"]
        row = [f"{n:,}", f"{gmp:.2f}"]
        for label, _ in builds:
            m = median[label]
            own_gmp = m[f"BM_GmpMultiply/{n}"]
            row += [f"{m[f'BM_Multiply/{n}']:.2f}", f"{m[f'BM_Multiply/{n}'] / own_gmp:.2f}",
                    f"{m[f'BM_Square/{n}'] / own_gmp:.2f}"]
        print("| " + " | ".join(row) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())

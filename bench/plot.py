#!/usr/bin/env python3
"""Plots BigInt's time against the operands' size beside GMP's, on log-log
axes, from Google Benchmark's JSON output of bench/number_bench (or
bench/loop_bench): one PNG per operation family.

    build/bench/bench/number_bench --benchmark_repetitions=5 \\
        --benchmark_filter='^BM_(Gmp)?(Multiply|Square|Divide|PrintHex|ParseHex)/' \\
        --benchmark_format=json --benchmark_out=number_bench.json
    python3 bench/plot.py number_bench.json --out docs/img

(scripts/plots.sh does all of it.)

Each point is the median of the repetitions where the run has them (the
aggregate "median"), otherwise the mean of the runs of that benchmark. A
benchmark missing from the JSON is left out of its plot; a plot with no
benchmark at all is not written. Needs matplotlib (Debian package
python3-matplotlib).
"""
import argparse
import collections
import json
import os
import statistics
import sys

# (file, title, [(label, benchmark, trailing argument after the size or None,
#                 line style)]); BigInt is drawn in blue, GMP in orange.
PLOTS = [
    ("multiply.png", "Products of two n-digit numbers", [
        ("BigInt multiply", "BM_Multiply", None, "o-"),
        ("BigInt square", "BM_Square", None, "s--"),
        ("GMP mpz_mul", "BM_GmpMultiply", None, "^-"),
    ]),
    ("divide.png", "Division of an n-digit number", [
        ("BigInt, divisor n/2 digits", "BM_Divide", 2, "o-"),
        ("GMP, divisor n/2 digits", "BM_GmpDivide", 2, "^-"),
        ("BigInt, divisor n/10 digits", "BM_Divide", 10, "o--"),
        ("GMP, divisor n/10 digits", "BM_GmpDivide", 10, "^--"),
    ]),
    ("hex_text.png", "Hexadecimal text of an n-digit number", [
        ("BigInt print hex", "BM_PrintHex", None, "o-"),
        ("GMP mpz_get_str(16)", "BM_GmpPrintHex", None, "^-"),
        ("BigInt parse hex", "BM_ParseHex", None, "o--"),
        ("GMP mpz_set_str(16)", "BM_GmpParseHex", None, "^--"),
    ]),
    ("loop.png", "Operations refilling the same values (loop_bench)", [
        ("BigInt multiply", "BM_LoopMultiply", None, "o-"),
        ("GMP multiply", "BM_GmpLoopMultiply", None, "^-"),
        ("BigInt divide by n/2", "BM_LoopDivide", 2, "o--"),
        ("GMP divide by n/2", "BM_GmpLoopDivide", 2, "^--"),
    ]),
]

TO_MICROSECONDS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def times(paths):
    """{(benchmark, size, trailing argument or None): microseconds}."""
    medians, runs = {}, collections.defaultdict(list)
    for path in paths:
        with open(path) as f:
            for b in json.load(f)["benchmarks"]:
                name = b.get("run_name", b["name"])
                parts = name.split("/")
                if len(parts) < 2 or not parts[1].isdigit():
                    continue
                key = (parts[0], int(parts[1]), int(parts[2]) if len(parts) > 2 and parts[2].isdigit() else None)
                t = b["real_time"] * TO_MICROSECONDS[b.get("time_unit", "ns")]
                if b.get("run_type") == "aggregate":
                    if b.get("aggregate_name") == "median":
                        medians[key] = t
                else:
                    runs[key].append(t)
    result = {key: statistics.mean(ts) for key, ts in runs.items()}
    result.update(medians)
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("json", nargs="+", help="Google Benchmark JSON output (--benchmark_out)")
    parser.add_argument("--out", default="docs/img", help="directory for the PNG files")
    args = parser.parse_args()

    import matplotlib
    matplotlib.use("Agg")  # files only, no display
    import matplotlib.pyplot as plt

    measured = times(args.json)
    os.makedirs(args.out, exist_ok=True)
    for file_name, title, lines in PLOTS:
        figure, axes = plt.subplots(figsize=(7, 4.5), dpi=100)
        drawn = 0
        for label, benchmark, extra, style in lines:
            points = sorted((size, t) for (name, size, e), t in measured.items() if name == benchmark and e == extra)
            if points:
                colour = "C1" if "Gmp" in benchmark else ("C2" if "Square" in benchmark else "C0")
                axes.plot([p[0] for p in points], [p[1] for p in points], style, color=colour, label=label)
                drawn += 1
        if not drawn:
            plt.close(figure)
            continue
        axes.set_xscale("log")
        axes.set_yscale("log")
        axes.set_xlabel("n, decimal digits")
        axes.set_ylabel("time per call, microseconds")
        axes.set_title(title)
        axes.grid(True, which="major", alpha=0.4)
        axes.grid(True, which="minor", alpha=0.1)
        axes.legend()
        figure.tight_layout()
        path = os.path.join(args.out, file_name)
        figure.savefig(path)
        plt.close(figure)
        print("wrote %s (%d series)" % (path, drawn), file=sys.stderr)


if __name__ == "__main__":
    main()

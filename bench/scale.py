#!/usr/bin/env python3
"""The libraries at scale: runs bench/scale_bench once per library, operation
and size, each in a process of its own and one after the other (never two at
once: the figures are of a machine otherwise idle for this program), checks
that both libraries' results have the same residues, and prints a table of
first-call and warm times beside GMP's, with page faults and memory growth.

    bench/scale.py BUILD_DIR [--digits 1e6,1e7] [--operations multiply,divide]
                   [--warm 2]

The warm time is the least of the warm calls. 'grown' is how far the call
grew the process's resident memory at its peak (operands and earlier results
not counted), in MB; 'faults' the minor page faults of the call.
"""
import argparse
import subprocess
import sys

OPERATIONS = ["multiply", "divide", "divide-short", "hex-out", "hex-in"]
SHAPES = {
    "multiply": "n x n",
    "divide": "2n / n",
    "divide-short": "n / (n/10)",
    "hex-out": "to hex",
    "hex-in": "from hex",
}


def run(program, library, operation, digits, warm):
    output = subprocess.run([program, library, operation, str(digits), str(warm)], check=True,
                            capture_output=True, text=True).stdout
    calls = []
    for line in output.splitlines():
        fields = dict(item.split("=", 1) for item in line.split())
        calls.append(fields)
    cold = calls[0]
    warm_calls = calls[1:] or calls[:1]
    return {
        "cold": float(cold["seconds"]),
        "warm": min(float(c["seconds"]) for c in warm_calls),
        "cold_faults": int(cold["faults"]),
        "warm_faults": min(int(c["faults"]) for c in warm_calls),
        "grown": max(int(c["grown_kb"]) for c in calls) / 1024,
        "residues": {c["residues"] for c in calls},
    }


def seconds(value):
    return f"{value * 1000:.1f} ms" if value < 1 else f"{value:.2f} s"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the build directory (with bench/scale_bench)")
    parser.add_argument("--digits", default="1e6,1e7", help="sizes, comma separated (1e6 or 1000000)")
    parser.add_argument("--operations", default=",".join(OPERATIONS))
    parser.add_argument("--warm", type=int, default=2, help="warm calls after the first")
    args = parser.parse_args()
    program = f"{args.build}/bench/scale_bench"
    sizes = [int(float(d)) for d in args.digits.split(",")]
    operations = args.operations.split(",")

    print("| operation | digits | BigInt first / warm | GMP first / warm | ratio first / warm "
          "| faults first / warm (BigInt; GMP) | grown MB (BigInt; GMP) |")
    print("|---|---|---|---|---|---|---|")
    disagreements = 0
    for operation in operations:
        for digits in sizes:
            ours = run(program, "bigint", operation, digits, args.warm)
            peer = run(program, "gmp", operation, digits, args.warm)
            agree = len(ours["residues"]) == 1 and ours["residues"] == peer["residues"]
            disagreements += not agree
            print(f"| {operation} {SHAPES[operation]} | {digits:.0e} "
                  f"| {seconds(ours['cold'])} / {seconds(ours['warm'])} "
                  f"| {seconds(peer['cold'])} / {seconds(peer['warm'])} "
                  f"| {ours['cold'] / peer['cold']:.2f}x / {ours['warm'] / peer['warm']:.2f}x "
                  f"| {ours['cold_faults']} / {ours['warm_faults']}; {peer['cold_faults']} / {peer['warm_faults']} "
                  f"| {ours['grown']:.0f}; {peer['grown']:.0f} |" + ("" if agree else " RESULTS DIFFER"),
                  flush=True)
    if disagreements:
        print(f"{disagreements} results differ from GMP's", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

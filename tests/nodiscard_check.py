#!/usr/bin/env python3
"""Checks that the compiler warns when a caller ignores a refusal: the
results of BigInt's parse, divide, modulo and subtract_magnitude are
[[nodiscard]]. Each ignored call must draw a warning that names nodiscard,
and the same calls with their results used must compile without one.

Usage: nodiscard_check.py COMPILER SOURCE_ROOT
"""
import os
import subprocess
import sys
import tempfile

CALLS = {
    "parse": 'x.parse("12", false)',
    "divide": "x.divide(y, r)",
    "modulo": "x.modulo(y)",
    "subtract_magnitude": "x.subtract_magnitude(y)",
}


def compile_snippet(compiler, root, body):
    source = ('#include "factpow/big_int.h"\nusing factpow::BigInt;\n'
              'void f(BigInt& x, BigInt& y, BigInt& r) {\n%s\n}\n' % body)
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as file:
        file.write(source)
    try:
        result = subprocess.run([compiler, "-std=c++17", "-fsyntax-only", "-Wall", "-I", os.path.join(root, "number", "include"), file.name],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    finally:
        os.unlink(file.name)
    return result.returncode, result.stdout


def main():
    compiler, root = sys.argv[1], sys.argv[2]
    status, output = compile_snippet(compiler, root, "\n".join("bool b%d = %s; (void)b%d;" % (i, call, i)
                                                              for i, call in enumerate(CALLS.values())))
    if status != 0 or output:
        sys.exit("FAIL: the calls with their results used do not compile cleanly:\n" + output)
    for name, call in CALLS.items():
        status, output = compile_snippet(compiler, root, call + ";")
        if status != 0 or "nodiscard" not in output:
            sys.exit("FAIL: ignoring the result of %s draws no nodiscard warning:\n%s" % (name, output))
    print("nodiscard_check: each ignored refusal warns")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Runs the built factpow on standard-input fixtures and checks every byte it
writes and its exit status. Expected reports are computed here with Python's
own integers, independently of the program.

Usage: end_to_end.py [--windows] PROGRAM [ARG...]
With --windows (a Windows build, run for instance under Wine) the standard
streams are in text mode: every "\n" the program writes is expected as
"\r\n", and each fixture is also fed with CR LF line ends, which must read
as plain line ends."""
import math
import subprocess
import sys

PROMPT_N1 = b"\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n1 (0<n1<=400): "
PROMPT_N2 = b"\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n2 (0<n2<=300): "
PROMPT_N3 = b"\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n3 (0<n3<1,000,000,000,000): "
PROMPTS = PROMPT_N1 + PROMPT_N2 + PROMPT_N3

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)


def report(n1, n2, n3):
    factorial = math.factorial(n1)
    power = factorial ** n2
    return (b"n1! = %d\n" % factorial + b". " * n2.bit_length() + b"\n"
            + b"(n1!)^n2=%d\n" % power + b"%d\n" % ((power - n1 // n2) % n3))


CASES = [
    # (name, stdin, expected stdout, expected exit status)
    ("5 3 7", b"5\n3\n7\n", PROMPTS + report(5, 3, 7), 0),
    ("4 5 1000", b"4\n5\n1000\n", PROMPTS + report(4, 5, 1000), 0),
    ("10 3 999999999999", b"10 3 999999999999\n", PROMPTS + report(10, 3, 999999999999), 0),
    ("1 1 7", b"1\n1\n7\n", PROMPTS + report(1, 1, 7), 0),
    ("3 2 10", b"3\n2\n10\n", PROMPTS + report(3, 2, 10), 0),
]


def main():
    arguments = sys.argv[1:]
    windows = arguments[:1] == ["--windows"]
    command = arguments[1:] if windows else arguments
    cases = CASES
    if windows:
        cases = [(name, stdin, expected.replace(b"\n", b"\r\n"), status)
                 for name, stdin, expected, status in CASES]
        cases += [(name + " (CR LF input)", stdin.replace(b"\n", b"\r\n"), expected, status)
                  for name, stdin, expected, status in cases]
    failures = 0
    for name, stdin, expected, status in cases:
        run = subprocess.run(command, input=stdin, capture_output=True, timeout=600)
        problems = []
        if run.stdout != expected:
            problems.append("stdout differs")
        if run.stderr:
            problems.append("wrote to stderr")
        if run.returncode != status:
            problems.append("exit status %d, expected %d" % (run.returncode, status))
        if problems:
            failures += 1
            print("FAIL %s: %s" % (name, "; ".join(problems)))
    passed = len(cases) - failures
    print("%d passed, %d failed" % (passed, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Runs the built factpow on standard-input fixtures and checks every byte it
writes, that it writes nothing to standard error, and its exit status.
Expected reports are computed here with Python's own integers, independently
of the program.

Usage: end_to_end.py [--windows] [--jobs N] [--case NAME]... PROGRAM [ARG...]

PROGRAM ARG... is the command that starts the program, for example
`build/release/factpow` or `/usr/lib/wine/wine64 factpow.exe`. With
--windows every line end the program writes is expected as "\\r\\n" (a
Windows text-mode stream), the full-device case is skipped, and the cases
are run once more with CR LF line ends in the input, which a text-mode
stream reads as plain line ends (named "NAME (CR LF input)").

--case runs only the named cases (repeat it for more); --jobs runs that
many cases at a time (default 1), for a program that is slow to start, as
under an emulator. Each case passed is listed with the bytes compared.
"""
import argparse
import collections
import concurrent.futures
import math
import os
import subprocess
import sys
import tempfile
import time

PROMPT_N1 = b"\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n1 (0<n1<=400): "
PROMPT_N2 = b"\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n2 (0<n2<=300): "
PROMPT_N3 = b"\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n3 (0<n3<1,000,000,000,000): "
PROMPTS = PROMPT_N1 + PROMPT_N2 + PROMPT_N3
ERROR = b"\xBF\xE9\xA4\x4A\xBF\xF9\xBB\x7E\x21\n"
P1, P2, P3, E = PROMPT_N1, PROMPT_N2, PROMPT_N3, ERROR

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)


def report(n1, n2, n3):
    """The four report lines for accepted entries."""
    factorial = math.factorial(n1)
    power = factorial ** n2
    return (b"n1! = %d\n" % factorial + b". " * n2.bit_length() + b"\n"
            + b"(n1!)^n2=%d\n" % power + b"%d\n" % ((power - n1 // n2) % n3))


def run(n1, n2, n3):
    """The whole output of a run whose entries are accepted at once."""
    return PROMPTS + report(n1, n2, n3)


# stdout is None for a normal run, or a device path the program writes to
# (then only the exit status and standard error are checked).
Case = collections.namedtuple("Case", "name stdin expected status device", defaults=(None,))

CASES = [
    # Worked examples.
    Case("5 3 7", b"5\n3\n7\n", run(5, 3, 7), 0),
    Case("4 5 1000", b"4\n5\n1000\n", run(4, 5, 1000), 0),
    Case("10 3 999999999999", b"10 3 999999999999\n", run(10, 3, 999999999999), 0),
    Case("1 1 7", b"1\n1\n7\n", run(1, 1, 7), 0),
    Case("3 2 10", b"3\n2\n10\n", run(3, 2, 10), 0),
    Case("byte-exact 5 3 7", b"5 3 7\n",
         PROMPTS + bytes.fromhex("6E3121203D20313230 0A 2E202E20 0A"
                                 "286E3121295E6E323D31373238303030 0A 30 0A"), 0),
    # Report edge cases.
    Case("n2 = 1: power is the factorial", b"20 1 13\n", run(20, 1, 13), 0),
    Case("n2 = 256: nine marks", b"30 256 999999999989\n", run(30, 256, 999999999989), 0),
    Case("n1 = 1, n2 = 5", b"1 5 7\n", run(1, 5, 7), 0),
    Case("n2 > n1", b"3 7 1000000\n", run(3, 7, 1000000), 0),
    Case("n3 = 1", b"50 30 1\n", run(50, 30, 1), 0),
    Case("n3 above the difference", b"3 2 999999999999\n", run(3, 2, 999999999999), 0),
    Case("2 1: difference zero", b"2 1 5\n", run(2, 1, 5), 0),
    # Bounds and rejections of n1 and n2.
    Case("n1 bounds", b"0\n-1\n401\n400\n1\n7\n", P1 + E + P1 + E + P1 + E + P1 + P2 + P3 + report(400, 1, 7), 0),
    Case("n2 bounds", b"5\n0\n-1\n301\n300\n7\n", P1 + P2 + E + P2 + E + P2 + E + P2 + P3 + report(5, 300, 7), 0),
    Case("n1 010 reads 10", b"010 2 1000\n", run(10, 2, 1000), 0),
    Case("n1 0000007 reads 7", b"0000007 2 1000\n", run(7, 2, 1000), 0),
    Case("n1 +5 reads 5", b"+5 3 7\n", run(5, 3, 7), 0),
    Case("n1 not readable", b"abc\n-\n99999999999\n2147483648\n-2147483649\n5 3 7\n",
         P1 + (E + P1) * 5 + P2 + P3 + report(5, 3, 7), 0),
    Case("n2 not readable", b"5\nabc\n-\n99999999999\n2147483648\n3\n7\n",
         P1 + P2 + (E + P2) * 4 + P3 + report(5, 3, 7), 0),
    Case("n1 12abc", b"12abc\n3\n7\n", P1 + P2 + E + P2 + P3 + report(12, 3, 7), 0),
    Case("n1 1,000 reads 1", b"1,000\n2\n3\n", P1 + P2 + E + P2 + P3 + report(1, 2, 3), 0),
    Case("n1 1.5 reads 1", b"1.5\n2\n3\n", P1 + P2 + E + P2 + P3 + report(1, 2, 3), 0),
    Case("n1 -5abc", b"-5abc 5 3 7\n", P1 + E + P1 + E + P1 + P2 + P3 + report(5, 3, 7), 0),
    # Bounds and rejections of n3.
    Case("n3 bounds", b"5 3\n0\n-1\n1000000000000\n999999999999\n",
         P1 + P2 + P3 + (E + P3) * 3 + report(5, 3, 999999999999), 0),
    Case("n3 zeros and negative zeros", b"5 3\n000\n-0\n-000\n-7\n7\n", P1 + P2 + P3 + (E + P3) * 4 + report(5, 3, 7), 0),
    Case("n3 leading zeros", b"5 3 0000007\n", run(5, 3, 7), 0),
    Case("n3 malformed tokens", b"5 3\n+5\n12a\n1,000\n1.5\n-\n0x10\n7-\n7\n",
         P1 + P2 + P3 + (E + P3) * 7 + report(5, 3, 7), 0),
    Case("n3 rejected then valid on one line", b"5 3\n0 7\n", P1 + P2 + P3 + E + P3 + report(5, 3, 7), 0),
    Case("n3 limit does not move", b"5 3 1000000000000 1000000000000 999999999999\n",
         P1 + P2 + P3 + (E + P3) * 2 + report(5, 3, 999999999999), 0),
    Case("n3 599-byte token", b"5 3 " + b"0" * 598 + b"7\n", run(5, 3, 7), 0),
    # Longer tokens are rejected as a whole, although their first 599 bytes
    # would be accepted, and no part of them is read as the next entry.
    Case("n3 600-byte token", b"5 3 " + b"0" * 595 + b"12345\n11\n", P1 + P2 + P3 + E + P3 + report(5, 3, 11), 0),
    Case("n3 5000-digit token", b"5 3 " + b"0" * 598 + b"7" + b"9" * 4401 + b" 11\n",
         P1 + P2 + P3 + E + P3 + report(5, 3, 11), 0),
    # Layout of the input.
    Case("all entries on one line", b"6 4 1000\n", run(6, 4, 1000), 0),
    Case("empty lines", b"\n\n5\n\n\n3\n\n7\n", run(5, 3, 7), 0),
    Case("tabs and blanks", b"  \t5\t \t3 \t 7", run(5, 3, 7), 0),
    Case("entries after the third are ignored", b"5 3 7 8 9\n", run(5, 3, 7), 0),
    # End of input before all three entries are accepted.
    Case("end at n1", b"", P1, 1),
    Case("end at n1 after empty lines", b"\n\n", P1, 1),
    Case("end at n1 after a rejection", b"0\n", P1 + E + P1, 1),
    Case("end at n1 after an unreadable entry", b"abc", P1 + E + P1, 1),
    Case("end at n2", b"5\n", P1 + P2, 1),
    Case("end at n2 after a rejection", b"5 301", P1 + P2 + E + P2, 1),
    Case("end at n3", b"5 3\n", P1 + P2 + P3, 1),
    Case("end at n3 after a rejection", b"5 3 abc\n", P1 + P2 + P3 + E + P3, 1),
    # An output device that refuses every byte.
    Case("stdout is /dev/full", b"5 3 7\n", None, 1, "/dev/full"),
    # The largest entries, checked byte for byte.
    Case("400 300 999999999999", b"400\n300\n999999999999\n", run(400, 300, 999999999999), 0),
]


def check(command, case, windows):
    """Runs one case; returns its problems (none when it passed) and the
    number of output bytes compared."""
    env = dict(os.environ)
    if windows:
        env.setdefault("WINEDEBUG", "-all")
    # Output goes to files, not pipes: under Wine, a background service that
    # the run happens to start inherits the program's output handles and
    # outlives it, so reading a pipe to its end would wait for that service;
    # a file is complete once the program has exited.
    with tempfile.TemporaryFile() as stdout, tempfile.TemporaryFile() as stderr:
        if case.device:
            with open(case.device, "wb") as device:
                status = subprocess.run(command, input=case.stdin, stdout=device, stderr=stderr, timeout=1200,
                                        env=env).returncode
        else:
            status = subprocess.run(command, input=case.stdin, stdout=stdout, stderr=stderr, timeout=1200,
                                    env=env).returncode
        stdout.seek(0)
        stderr.seek(0)
        completed = subprocess.CompletedProcess(command, status, stdout.read(), stderr.read())
    problems = []
    compared = 0
    if case.expected is not None:
        expected = case.expected.replace(b"\n", b"\r\n") if windows else case.expected
        compared = len(expected)
        if completed.stdout != expected:
            problems.append("stdout differs: %s" % describe_difference(completed.stdout, expected))
    if completed.stderr:
        problems.append("wrote to stderr: %r" % completed.stderr[:200])
    if completed.returncode != case.status:
        problems.append("exit status %d, expected %d" % (completed.returncode, case.status))
    return problems, compared


def describe_difference(actual, expected):
    at = 0
    while at < len(actual) and at < len(expected) and actual[at] == expected[at]:
        at += 1
    start = max(0, at - 20)
    return "%d bytes, expected %d; first difference at byte %d: got %r, expected %r" % (
        len(actual), len(expected), at, actual[start:at + 40], expected[start:at + 40])


def run_case(command, case, windows):
    """Runs one case, once more under Wine if it fails; returns the lines to
    print, whether it passed and the number of output bytes compared."""
    started = time.monotonic()
    lines = []
    problems, compared = check(command, case, windows)
    if problems and windows:
        # Wine now and then fails to start a program at all (no output,
        # exit status 1). The program is deterministic, so a second run
        # tells a start-up failure of Wine from a fault of the program.
        lines.append("RETRY %s: %s" % (case.name, "; ".join(problems)))
        problems, compared = check(command, case, windows)
    if problems:
        lines.append("FAIL %s: %s" % (case.name, "; ".join(problems)))
    else:
        output = "output to %s" % case.device if case.device else "%d bytes as expected" % compared
        lines.append("PASS %s: %s, exit status %d, %.1f s" % (
            case.name, output, case.status, time.monotonic() - started))
    return lines, not problems, compared


def main(arguments):
    parser = argparse.ArgumentParser(usage="%(prog)s [--windows] [--jobs N] [--case NAME]... PROGRAM [ARG...]")
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--case", action="append", dest="names", metavar="NAME")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args(arguments)
    if not options.command:
        parser.error("no program given")
    windows = options.windows
    cases = list(CASES)
    if windows:
        cases += [case._replace(name=case.name + " (CR LF input)", stdin=case.stdin.replace(b"\n", b"\r\n"))
                  for case in CASES if b"\n" in case.stdin and not case.device and len(case.expected) < 100000]
    if options.names:
        by_name = {case.name: case for case in cases}
        unknown = [name for name in options.names if name not in by_name]
        if unknown:
            parser.error("no such case: %s" % ", ".join(unknown))
        cases = [by_name[name] for name in options.names]
    skipped = [case for case in cases if case.device and (windows or not os.path.exists(case.device))]
    for case in skipped:
        print("SKIP %s" % case.name)
    cases = [case for case in cases if case not in skipped]
    passed = failed = compared = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        runs = [pool.submit(run_case, options.command, case, windows) for case in cases]
        for run in concurrent.futures.as_completed(runs):
            lines, ok, case_compared = run.result()
            print("\n".join(lines), flush=True)
            compared += case_compared
            if ok:
                passed += 1
            else:
                failed += 1
    print("%d passed, %d failed; %d output bytes compared" % (passed, failed, compared))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""The loops of tutorial_loops.cpp written in Python with its built-in int,
for the Python column beside BigInt, GMP and Boost.

Each loop runs ROUNDS times; the table gives the median in milliseconds.
The factorial's text is made inside the timed part, as in the C++ loops;
Python limits int-to-text conversions to 4,300 digits by default, so the
limit is lifted first. Every loop's result is printed as a checksum
(its length and last digits) so that it can be compared with the C++
program's results by eye.

Usage: python3 bench/tutorial_loops.py [ROUNDS]   (default 5)
"""
import statistics
import sys
import time

FIBONACCI_INDEX = 100000
FACTORIAL_OF = 20000
SUMMED_COUNT = 1000000
REMAINDERS = 1000
POWER_EXPONENT = 50000  # x = 7^50000, about 42,000 digits


def fibonacci_by_sum():
    a, b = 0, 1
    for _ in range(FIBONACCI_INDEX):
        c = a + b
        a = b
        b = c
    return a


def fibonacci_in_place():
    a, b = 0, 1
    for _ in range(FIBONACCI_INDEX):
        a += b
        a, b = b, a
    return a


def factorial_text():
    f = 1
    for i in range(2, FACTORIAL_OF + 1):
        f *= i
    return str(f)


def running_sum():
    s = 0
    for i in range(SUMMED_COUNT):
        s += i
    return s


POWER = 7 ** POWER_EXPONENT


def remainders():
    total = 0
    for k in range(REMAINDERS):
        total += POWER % (1000 + k)
    return total


LOOPS = [
    ("F(100000) by c = a + b; a = move(b); b = move(c)", fibonacci_by_sum),
    ("F(100000) by a += b; swap(a, b)", fibonacci_in_place),
    ("20000! by f *= i, then its text", factorial_text),
    ("s += i for i < 10^6", running_sum),
    ("1000 x (x % m), x = 7^50000, m = 1000..1999", remainders),
]


def main():
    if hasattr(sys, "set_int_max_str_digits"):
        sys.set_int_max_str_digits(0)
    rounds = max(1, int(sys.argv[1])) if len(sys.argv) > 1 else 5
    print(f"Python {sys.version.split()[0]}, medians of {rounds} rounds, in ms\n")
    print("| loop | Python | result (digits, last 6) |")
    print("|---|---|---|")
    for name, loop in LOOPS:
        times = []
        for _ in range(rounds):
            start = time.perf_counter()
            result = loop()
            times.append((time.perf_counter() - start) * 1000)
        text = result if isinstance(result, str) else str(result)
        print(f"| {name} | {statistics.median(times):.2f} | {len(text)}, {text[-6:]} |")


if __name__ == "__main__":
    main()

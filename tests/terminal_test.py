#!/usr/bin/env python3
"""Drives factpow on a pseudo-terminal the way a person at a terminal would:
wait until a prompt is on the screen, then type the answer and press Enter.
A prompt still sitting in the program's output buffer while it waits for
input never appears, so that wait fails. The terminal echoes what is typed
and turns each "\\n" the program writes into "\\r\\n"; everything that reaches
the screen is compared byte for byte.

Usage: terminal_test.py PROGRAM [ARG...]   (the command that starts the
program, for example `build/release/factpow` or `qemu-i386 factpow`)"""
import os
import pty
import select
import subprocess
import sys
import termios
import time

# Generous: a wait only fails when the bytes never come.
WAIT_SECONDS = 30

PROMPT_N1 = b"\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n1 (0<n1<=400): "
PROMPT_N2 = b"\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n2 (0<n2<=300): "
PROMPT_N3 = b"\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n3 (0<n3<1,000,000,000,000): "
ERROR_LINE = b"\xBF\xE9\xA4\x4A\xBF\xF9\xBB\x7E!\r\n"

# 5! = 120, 120^3 = 1728000 (two squaring passes for 3 = 0b11),
# (1728000 - 5 // 3) mod 7 = 1727999 mod 7 = 0 (1727999 = 7 * 246857).
REPORT_5_3_7 = b"n1! = 120\r\n. . \r\n(n1!)^n2=1728000\r\n0\r\n"

# The dialogue: (what must appear next on the screen, what the person then
# types; None to end). Typed text is echoed by the terminal before the program
# answers it, and Enter (CR) is echoed as CR LF.
DIALOGUE = [
    ("first prompt", PROMPT_N1, b"401\r"),
    ("401 rejected, n1 asked again", b"401\r\n" + ERROR_LINE + PROMPT_N1, b"5\r"),
    ("prompt for n2", b"5\r\n" + PROMPT_N2, b"3\r"),
    ("prompt for n3", b"3\r\n" + PROMPT_N3, b"7\r"),
    ("report for 5, 3, 7", b"7\r\n" + REPORT_5_3_7, None),
]


class Screen:
    """The master side of the pty: everything the program's terminal shows."""

    def __init__(self, fd):
        self.fd = fd
        self.pending = b""  # shown but not yet matched
        self.closed = False

    def _read_some(self, deadline):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([self.fd], [], [], remaining)[0]:
            return False
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:  # EIO: every slave descriptor is closed
            chunk = b""
        if not chunk:
            self.closed = True
            return False
        self.pending += chunk
        return True

    def expect(self, expected):
        """Waits for exactly `expected` as the next bytes shown. Returns None
        on success, else what went wrong."""
        deadline = time.monotonic() + WAIT_SECONDS
        while len(self.pending) < len(expected) and expected.startswith(self.pending):
            if not self._read_some(deadline):
                break
        if self.pending[:len(expected)] == expected:
            self.pending = self.pending[len(expected):]
            return None
        reason = "terminal closed" if self.closed else "after %d s" % WAIT_SECONDS
        return "expected %r, screen shows %r (%s)" % (expected, self.pending, reason)

    def rest(self):
        """Everything still shown until the terminal closes."""
        deadline = time.monotonic() + WAIT_SECONDS
        while not self.closed and self._read_some(deadline):
            pass
        rest, self.pending = self.pending, b""
        return rest


def main():
    command = sys.argv[1:]
    if not command:
        print("usage: terminal_test.py PROGRAM [ARG...]", file=sys.stderr)
        return 2
    master, slave = pty.openpty()
    # A person's terminal: canonical input with echo, CR typed as Enter read
    # as a line end, and "\n" written shown as CR LF.
    attributes = termios.tcgetattr(slave)
    attributes[0] |= termios.ICRNL
    attributes[1] |= termios.OPOST | termios.ONLCR
    attributes[3] |= termios.ICANON | termios.ECHO
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    process = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=subprocess.PIPE,
                               start_new_session=True)
    os.close(slave)
    screen = Screen(master)

    passed = failed = 0
    for index, (name, shown, typed) in enumerate(DIALOGUE):
        problem = screen.expect(shown)
        if problem:
            print("FAIL %s: %s" % (name, problem))
            failed += len(DIALOGUE) - index + 1  # this step, the later ones and the ending
            process.kill()
            break
        passed += 1
        if typed is not None:
            os.write(master, typed)
    else:
        extra = screen.rest()
        try:
            status = process.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            process.kill()
            status = "none: still running"
        errors = process.stderr.read()
        problems = []
        if extra:
            problems.append("more on the screen after the report: %r" % extra)
        if status != 0:
            problems.append("exit status %s, expected 0" % status)
        if errors:
            problems.append("wrote to stderr: %r" % errors)
        if problems:
            print("FAIL ending: %s" % "; ".join(problems))
            failed += 1
        else:
            passed += 1
    process.wait()
    process.stderr.close()
    os.close(master)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

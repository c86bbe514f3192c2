#!/usr/bin/env python3
"""Feeds factpow huge and hostile standard input and checks that it stays
bounded and judges every entry as a token.

- A 100 MB token at the n3 prompt (after valid n1 and n2) is streamed through
  a pipe, followed by a valid n3: exactly one error line, then the report,
  and the process's peak memory no more than a few MB above a normal run.
- A 10 MB run of digits at the n1 prompt: one error line, bounded memory.
- CR LF line ends, a missing final line end, NUL bytes and bytes 128-255
  inside tokens, and the end of input at each prompt.
Expected reports are hand-worked (5! = 120, 120^3 = 1728000, 1727999 = 7 *
246857).

Usage: hostile_input.py PROGRAM [ARG...]   (the command that starts the
program, for example `build/release/factpow` or `qemu-i386 factpow`)"""
import os
import subprocess
import sys

PROMPT_N1 = b"\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n1 (0<n1<=400): "
PROMPT_N2 = b"\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n2 (0<n2<=300): "
PROMPT_N3 = b"\xBD\xD0\xBF\xE9\xBC\xC6\xA6\x72 n3 (0<n3<1,000,000,000,000): "
ERROR = b"\xBF\xE9\xA4\x4A\xBF\xF9\xBB\x7E!\n"
PROMPTS = PROMPT_N1 + PROMPT_N2 + PROMPT_N3
REPORT_5_3_7 = b"n1! = 120\n. . \n(n1!)^n2=1728000\n0\n"

# Extra peak memory allowed over a normal small run. A token buffered whole
# would cost 100 MB or more.
RSS_SLACK_KB = 16 * 1024
CHUNK = b"9" * (1 << 20)

CASES = [
    # (name, stdin, expected stdout, expected exit status)
    ("CR LF line ends", b"5\r\n3\r\n7\r\n", PROMPTS + REPORT_5_3_7, 0),
    ("no final line end", b"5 3 7", PROMPTS + REPORT_5_3_7, 0),
    ("tabs, vertical tabs and form feeds", b"\t5\v3\f7", PROMPTS + REPORT_5_3_7, 0),
    ("NUL at the end of the n3 token", b"5\n3\n7\x00\n7\n", PROMPTS + ERROR + PROMPT_N3 + REPORT_5_3_7, 0),
    ("NUL at the start of the n3 token", b"5\n3\n\x007 7\n", PROMPTS + ERROR + PROMPT_N3 + REPORT_5_3_7, 0),
    ("byte 255 inside the n3 token", b"5\n3\n7\xff7 7\n", PROMPTS + ERROR + PROMPT_N3 + REPORT_5_3_7, 0),
    ("byte 128 inside the n3 token", b"5\n3\n1\x800\n7\n", PROMPTS + ERROR + PROMPT_N3 + REPORT_5_3_7, 0),
    ("Big5 bytes as the n3 token", b"5 3 \xBF\xE9\xA4\x4A 7", PROMPTS + ERROR + PROMPT_N3 + REPORT_5_3_7, 0),
    ("NUL before the n1 digits", b"\x005\n5\n3\n7\n", PROMPT_N1 + ERROR + PROMPTS + REPORT_5_3_7, 0),
    ("byte 200 before the n2 digits", b"5\n\xc83\n3\n7\n",
     PROMPT_N1 + PROMPT_N2 + ERROR + PROMPT_N2 + PROMPT_N3 + REPORT_5_3_7, 0),
    ("empty input", b"", PROMPT_N1, 1),
    ("only white space", b" \r\n\t\n", PROMPT_N1, 1),
    ("input ends at n2", b"5\n", PROMPT_N1 + PROMPT_N2, 1),
    ("input ends at n3", b"5\n3\n", PROMPTS, 1),
    ("input ends after a rejected n3", b"5\n3\n12x", PROMPTS + ERROR + PROMPT_N3, 1),
    ("input ends inside a rejected n1", b"abc", PROMPT_N1 + ERROR + PROMPT_N1, 1),
]


def run_streamed(command, head, chunks, tail):
    """Runs the program with head, then the chunks, then tail on a pipe,
    writing as it goes. Returns (stdout, stderr, exit status)."""
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    # The output is a few hundred bytes, far below a pipe's buffer, so it can
    # wait in the pipe while the input is written.
    try:
        process.stdin.write(head)
        for chunk in chunks:
            process.stdin.write(chunk)
        process.stdin.write(tail)
        process.stdin.close()
    except BrokenPipeError:
        pass
    stdout = process.stdout.read()
    stderr = process.stderr.read()
    return stdout, stderr, process.wait()


class Dialogue:
    """A running program driven step by step, so that its peak memory can be
    read from /proc while it waits at a prompt. (The peak that wait4 reports
    would include the memory of this Python process, inherited at fork.)"""

    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.output = b""

    def send(self, *parts):
        for part in parts:
            self.process.stdin.write(part)
        self.process.stdin.flush()

    def wait_for(self, ending):
        """Reads output until it ends with `ending` (false if it never does)."""
        while not self.output.endswith(ending):
            data = os.read(self.process.stdout.fileno(), 65536)
            if not data:
                return False
            self.output += data
        return True

    def peak_rss_kb(self):
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        raise RuntimeError("no VmHWM")

    def finish(self, tail):
        self.process.stdin.write(tail)
        self.process.stdin.close()
        self.output += self.process.stdout.read()
        return self.output, self.process.stderr.read(), self.process.wait()


def check(name, got, expected, failures):
    stdout, stderr, status = got[:3]
    want_stdout, want_status = expected
    problems = []
    if stdout != want_stdout:
        problems.append("stdout differs: got %r..., expected %r..." % (stdout[-120:], want_stdout[-120:]))
    if stderr:
        problems.append("wrote to stderr: %r" % stderr[:400])
    if status != want_status:
        problems.append("exit status %d, expected %d" % (status, want_status))
    if problems:
        failures.append(name)
        print("FAIL %s: %s" % (name, "; ".join(problems)))
    else:
        print("ok   %s" % name)


def main():
    command = sys.argv[1:]
    if not command:
        print("usage: hostile_input.py PROGRAM [ARG...]", file=sys.stderr)
        return 2
    failures = []
    for name, stdin, expected, status in CASES:
        check(name, run_streamed(command, stdin, [], b""), (expected, status), failures)

    # Peak memory is read while each run waits at the prompt after the
    # entry in question; the baseline at the same point of a normal run.
    baseline = Dialogue(command)
    baseline.send(b"5\n3\n")
    baseline.wait_for(PROMPTS)
    baseline_kb = baseline.peak_rss_kb()
    check("baseline for memory", baseline.finish(b"7\n"), (PROMPTS + REPORT_5_3_7, 0), failures)
    print("     peak RSS %d KB" % baseline_kb)

    huge_cases = [
        ("100 MB token at n3", b"5\n3\n", PROMPTS + ERROR + PROMPT_N3, 100, b"7\n",
         PROMPTS + ERROR + PROMPT_N3 + REPORT_5_3_7),
        ("10 MB of digits at n1", b"", PROMPT_N1 + ERROR + PROMPT_N1, 10, b"5\n3\n7\n",
         PROMPT_N1 + ERROR + PROMPTS + REPORT_5_3_7),
    ]
    for name, head, after_token, megabytes, tail, expected in huge_cases:
        run = Dialogue(command)
        run.send(head)
        run.send(*([CHUNK] * megabytes))
        run.send(b"\n")
        peak_kb = run.peak_rss_kb() if run.wait_for(after_token) else None
        check(name, run.finish(tail), (expected, 0), failures)
        if peak_kb is None:
            continue
        growth = peak_kb - baseline_kb
        print("     peak RSS %d KB, %+d KB over the small run" % (peak_kb, growth))
        if growth > RSS_SLACK_KB:
            failures.append(name + " (memory)")
            print("FAIL %s: peak memory grew by %d KB (allowed %d KB)" % (name, growth, RSS_SLACK_KB))

    check("100 MB token at n3, then the end of input",
          run_streamed(command, b"5 3 ", [CHUNK] * 100, b""), (PROMPTS + ERROR + PROMPT_N3, 1), failures)

    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

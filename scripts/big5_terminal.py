#!/usr/bin/env python3
"""Runs a program that writes Big5 text and shows what it writes on a UTF-8
terminal, as it comes.

Usage: big5_terminal.py PROGRAM [ARG...]

Only the program's standard output goes through this relay; its standard
input and standard error are this process's own, so the program reads the
terminal directly. Each read returns whatever the program has written so far
(a prompt without a line end included) and is shown at once; the
incremental decoder holds back only the first byte of a character split
between two reads. Exits with the program's exit status, or 128 + N when
signal N ended it, as a shell reports it.
"""
import codecs
import os
import signal
import subprocess
import sys


def write_all(fd, data):
    while data:
        data = data[os.write(fd, data):]


def relay(source, target):
    """Copies Big5 bytes from source to target as UTF-8 until source ends."""
    decoder = codecs.getincrementaldecoder("big5")("replace")
    while True:
        chunk = os.read(source, 65536)
        text = decoder.decode(chunk, final=not chunk)
        write_all(target, text.encode("utf-8"))
        if not chunk:
            return


def main(command):
    if not command:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    program = subprocess.Popen(command, stdout=subprocess.PIPE)
    # Ctrl-C and Ctrl-\ reach the program too; the relay outlives it to pass
    # on the program's last bytes and its status.
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    signal.signal(signal.SIGQUIT, signal.SIG_IGN)
    try:
        relay(program.stdout.fileno(), sys.stdout.fileno())
    except OSError:
        pass  # the terminal is gone; the program meets a closed pipe
    program.stdout.close()
    status = program.wait()
    return 128 - status if status < 0 else status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

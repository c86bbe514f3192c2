#!/usr/bin/env python3
"""Checks what the built library offers the linker.

A shared library (.so) must export the public interface, namespace factpow,
and nothing else: not its internals in factpow::detail, and not the standard
library's template code it instantiates. A static library (.a) may hold
anything in namespace factpow, and weak or unique (W, V, u) instances of
templates and their statics, which never collide with a user's own
definitions; any other strong global symbol
would clash with a user's function of the same name. Nor may a name be
defined both strongly and weakly (T and W) in a static library: that is two
different functions of one signature (an inline one in a header and an
out-of-line one elsewhere, say), and the linker silently keeps one of them
for every caller; unoptimised builds, which do not inline, show it.

Usage: exported_symbols.py NM LIBRARY
"""
import subprocess
import sys

# The public interface must reach a user: a few of its entries, in the form
# nm -C prints them.
REQUIRED = ["factpow::BigInt::multiply(factpow::BigInt const&)",
            "factpow::to_string",
            "factpow::release_working_memory()",
            "typeinfo for factpow::BigInt"]
ABI_RECORDS = ("typeinfo for factpow::", "typeinfo name for factpow::", "vtable for factpow::")
# What the compiler itself emits into every object that needs it, as a shared
# (COMDAT) copy the linker folds: 32-bit x86 position-independent code reads
# its own address through these.
COMPILER_HELPERS = ("__x86.get_pc_thunk.",)


def defined_symbols(nm, library, dynamic):
    command = [nm, "-C", "--defined-only"] + (["-D"] if dynamic else ["-g"]) + [library]
    output = subprocess.run(command, check=True, stdout=subprocess.PIPE, text=True).stdout
    for line in output.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and len(parts[1]) == 1:
            yield parts[1], parts[2]


def public(name):
    return (name.startswith("factpow::") and not name.startswith("factpow::detail::")) or \
        name.startswith(ABI_RECORDS)


def main():
    nm, library = sys.argv[1], sys.argv[2]
    dynamic = not library.endswith(".a")
    symbols = list(defined_symbols(nm, library, dynamic))
    if dynamic:
        stray = sorted({name for _, name in symbols if not public(name)})
    else:
        stray = sorted({name for kind, name in symbols
                        if kind not in "WVwvu" and not name.startswith(("factpow::",) + ABI_RECORDS + COMPILER_HELPERS)})
    if stray:
        sys.exit("FAIL: %s offers symbols outside its interface:\n  %s" % (library, "\n  ".join(stray)))
    if not dynamic:
        strong = {name for kind, name in symbols if kind in "TDBR"}
        twice = sorted({name for kind, name in symbols if kind in "Ww" and name in strong})
        if twice:
            sys.exit("FAIL: %s defines these both strongly and weakly (two functions, one name):\n  %s"
                     % (library, "\n  ".join(twice)))
    names = {name for _, name in symbols}
    # A name matches with its arguments, or without them ("factpow::to_string"
    # stands for every overload, whatever tags the compiler adds).
    missing = [wanted for wanted in REQUIRED
               if not any(name == wanted or name.startswith((wanted + "(", wanted + "[")) for name in names)]
    if missing:
        sys.exit("FAIL: %s does not offer %s" % (library, ", ".join(missing)))
    print("exported_symbols: %s offers %d symbols, none that could clash with a user's" % (library, len(names)))


if __name__ == "__main__":
    main()

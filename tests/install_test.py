#!/usr/bin/env python3
"""Installs the built project into a fresh temporary prefix, checks that the
prefix holds exactly the program, the library, its public header and the
CMake package, then configures and builds tests/consumer against that
prefix alone and checks what the consumer computes against Python's own
integers. With --pkg-config, it also builds the same consumer without
CMake, from the flags the installed factpow.pc gives, and runs it.

Usage: install_test.py --cmake CMAKE --build DIR --layout BINDIR/PROGRAM ...
                       --package-dir DIR [--cmake-arg=ARG ...] [--run-with=WORD ...]
                       [--pkg-config PKG_CONFIG --pc-dir LIBDIR/pkgconfig
                        --cxx=WORD ... [--shared]]

Each --layout is a file the install must create, relative to the prefix;
the install may create nothing else outside the package directory
(--package-dir). Each --cmake-arg is passed to the consumer's configure
step (compiler, toolchain, build type, link flags of the build under test);
the --run-with words go in front of the consumer's command (an emulator).
The --cxx words are the compiler command (with the build's flags) for the
pkg-config build; --shared says the library is shared, whose users the
.pc file must give -DFACTPOW_SHARED.
"""
import argparse
import math
import os
import shlex
import subprocess
import sys
import tempfile

CONSUMER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "consumer")
DIVISOR = 999999999989


def expected_output():
    square = math.factorial(200) ** 2
    return "%d\n%d\n" % (square, square % DIVISOR)


def run(command, **kwargs):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kwargs)
    if result.returncode != 0:
        sys.exit("FAIL: %s exited with %d:\n%s" % (" ".join(command), result.returncode, result.stdout))
    return result.stdout


def installed_files(prefix):
    return sorted(os.path.relpath(os.path.join(folder, name), prefix)
                  for folder, _, names in os.walk(prefix) for name in names)


def check_layout(prefix, layout, package_dir):
    files = installed_files(prefix)
    outside_package = [f for f in files if not f.startswith(package_dir + os.sep)]
    if outside_package != sorted(layout):
        sys.exit("FAIL: the install holds %s, expected %s" % (outside_package, sorted(layout)))
    for name in ("factpowConfig.cmake", "factpowConfigVersion.cmake"):
        if os.path.join(package_dir, name) not in files:
            sys.exit("FAIL: the install lacks %s/%s" % (package_dir, name))


def found_package_dir(consumer_build):
    """The factpow_DIR that the consumer's find_package settled on."""
    with open(os.path.join(consumer_build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith("factpow_DIR:"):
                return line.split("=", 1)[1].strip()
    return None


def build_with_pkg_config(args, prefix, scratch):
    """Compiles the consumer's sources with `pkg-config --cflags --libs factpow`
    over the installed prefix alone, and returns the program's path."""
    environment = dict(os.environ, PKG_CONFIG_LIBDIR=os.path.join(prefix, args.pc_dir))
    environment.pop("PKG_CONFIG_PATH", None)
    flags = shlex.split(run([args.pkg_config, "--cflags", "--libs", "factpow"], env=environment))
    if ("-DFACTPOW_SHARED" in flags) != args.shared:
        sys.exit("FAIL: pkg-config gives %s for a %s library" % (flags, "shared" if args.shared else "static"))
    program = os.path.join(scratch, "square_of_factorial_pkg_config")
    sources = [os.path.join(CONSUMER, name) for name in ("main.cpp", "factorials.cpp")]
    # The shared library is found at run time where it was installed.
    rpath = ["-Wl,-rpath," + os.path.join(prefix, os.path.dirname(args.pc_dir))] if args.shared else []
    run(args.cxx + ["-std=c++17", "-I" + CONSUMER] + sources + ["-o", program] + flags + rpath)
    return program


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--build", required=True)
    parser.add_argument("--layout", action="append", required=True)
    parser.add_argument("--package-dir", required=True)
    parser.add_argument("--cmake-arg", action="append", default=[])
    parser.add_argument("--run-with", action="append", default=[])
    parser.add_argument("--pkg-config")
    parser.add_argument("--pc-dir")
    parser.add_argument("--cxx", action="append", default=[])
    parser.add_argument("--shared", action="store_true")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="factpow-install-") as scratch:
        prefix = os.path.join(scratch, "prefix")
        run([args.cmake, "--install", args.build, "--prefix", prefix])
        check_layout(prefix, args.layout, args.package_dir)

        consumer_build = os.path.join(scratch, "consumer")
        run([args.cmake, "-S", CONSUMER, "-B", consumer_build, "-DCMAKE_PREFIX_PATH=" + prefix] + args.cmake_arg)
        package = os.path.join(prefix, args.package_dir)
        if found_package_dir(consumer_build) != package:
            sys.exit("FAIL: the consumer found factpow in %s, not in %s" % (found_package_dir(consumer_build),
                                                                             package))
        run([args.cmake, "--build", consumer_build])
        output = run(args.run_with + [os.path.join(consumer_build, "square_of_factorial")])
        if output != expected_output():
            sys.exit("FAIL: the consumer printed\n%s\nexpected\n%s" % (output, expected_output()))

        if args.pkg_config:
            output = run(args.run_with + [build_with_pkg_config(args, prefix, scratch)])
            if output != expected_output():
                sys.exit("FAIL: the pkg-config consumer printed\n%s\nexpected\n%s" % (output, expected_output()))
    print("install_test: the installed package builds the consumer%s, which computes correctly"
          % (" with CMake and with pkg-config" if args.pkg_config else ""))


if __name__ == "__main__":
    main()

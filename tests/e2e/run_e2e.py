#!/usr/bin/python3
"""Runs the end-to-end suite against a built program:
    python3 run_e2e.py PROGRAM README [--dense] [-k PATTERN]

README is the shipped help file, in the resources folder whose pictures the cases compare with the
screen. Without --dense the cases of test_*.py run on a 1024 x 768 screen at the ordinary density;
with it the cases of dense_*.py run on a 1280 x 1024 screen with the program at twice the density
(QT_SCALE_FACTOR=2).

Runs with Debian's /usr/bin/python3, the only one with pyatspi. Exits 77 (a skip for CTest)
when the machine lacks the tools; scripts/deps.sh e2e installs them."""

import argparse
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import context  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("readme")
    parser.add_argument("--dense", action="store_true")
    parser.add_argument("-k", dest="patterns", action="append", default=None)
    arguments = parser.parse_args()
    missing = harness.missing_tools()
    if missing:
        print("end-to-end tests skipped, missing: " + ", ".join(missing) + " (run scripts/deps.sh e2e)")
        return 77
    context.program = os.path.abspath(arguments.program)
    context.readme = os.path.abspath(arguments.readme)
    started = time.monotonic()
    context.resources = os.path.dirname(context.readme)
    context.session = harness.Session(screen=(1280, 1024), scale=2) if arguments.dense else harness.Session()
    try:
        loader = unittest.TestLoader()
        if arguments.patterns:
            loader.testNamePatterns = arguments.patterns
        suite = loader.discover(os.path.dirname(os.path.abspath(__file__)),
                                pattern="dense_*.py" if arguments.dense else "test_*.py")
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        context.session.close()
    print(f"end-to-end suite: {time.monotonic() - started:.1f} s")
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

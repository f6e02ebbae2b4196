#!/usr/bin/python3
"""Runs the end-to-end suite against a built program: python3 run_e2e.py PROGRAM README [-k PATTERN].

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
    parser.add_argument("-k", dest="patterns", action="append", default=None)
    arguments = parser.parse_args()
    missing = harness.missing_tools()
    if missing:
        print("end-to-end tests skipped, missing: " + ", ".join(missing) + " (run scripts/deps.sh e2e)")
        return 77
    context.program = os.path.abspath(arguments.program)
    context.readme = os.path.abspath(arguments.readme)
    started = time.monotonic()
    context.session = harness.Session()
    try:
        loader = unittest.TestLoader()
        if arguments.patterns:
            loader.testNamePatterns = arguments.patterns
        suite = loader.discover(os.path.dirname(os.path.abspath(__file__)), pattern="test_*.py")
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        context.session.close()
    print(f"end-to-end suite: {time.monotonic() - started:.1f} s")
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Runs Debian's Orca with its debug log written line by line: orca_launcher.py LOG [orca's arguments].

/usr/bin/orca writes its debug file in large buffered blocks, which cannot be read while it runs, so
this runs that program's own code with the log opened line-buffered. It also lets Orca start while
another Orca runs on the machine (the stock program looks for one with pgrep and refuses) and keeps
its process name, so that the suite finds and ends exactly the process it started."""

import importlib.machinery
import importlib.util
import sys


def main():
    log_path = sys.argv.pop(1)
    loader = importlib.machinery.SourceFileLoader("orca_program", "/usr/bin/orca")
    program = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(program)
    program.otherOrcas = lambda: []
    program.setProcessName = lambda name: False
    from orca import debug
    debug.debugLevel = debug.LEVEL_INFO  # what it says, and why it says or skips each event
    debug.debugFile = open(log_path, "w", buffering=1, encoding="utf-8")
    return program.main()


if __name__ == "__main__":
    sys.exit(main())

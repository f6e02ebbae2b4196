#!/usr/bin/python3
"""What a screen reader pays on the Help window of the game itself with each of the largest help
files as its Readme.rtf. The game runs on X11 (Xvfb) with the accessibility bus; a screen reader's
client opens Help through the menu and, from then on, walks the Help window's accessible tree
(every descendant and its role, as a screen reader's search does) again and again, until the text
view's scroll range has stood still for two seconds: the view lays a long text out in steps between
events, and a walk waits for the steps it meets. Prints the walks made while the range still moved
and those after. It measures and prints; it never judges.

    /usr/bin/python3 accessible_walk.py PROGRAM WRITER [FILE ...]

PROGRAM is the game; WRITER is bench_help_window, which writes the largest help files
(`--write FOLDER`) when no FILE is given. Runs with Debian's /usr/bin/python3, the only one with
pyatspi (scripts/deps.sh bench installs it)."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402

TOOLS = ["Xvfb", "setxkbmap", "dbus-daemon", "dbus-send"]

# The view lays a long text out in steps between events, for seconds; the walks go on until its
# scroll range has stood still this long.
SETTLED_SECONDS = 2.0
LONGEST_SECONDS = 60.0


def largest_help_files(writer, folder):
    """(what, path) of each file the writer makes, in its order."""
    listing = subprocess.run([writer, "--write", folder], check=True, capture_output=True, text=True,
                             env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    files = []
    for line in listing.splitlines():
        what, separator, path = line.rpartition("  ")
        if separator and path.startswith(folder):
            files.append((what.strip(), path))
    return files


def start(session, program, help_file):
    """The game started in a folder of its own whose Readme.rtf is the given file, on the player's
    own clock: no time-faking library between the game and its clocks."""
    folder = tempfile.mkdtemp(prefix="walk-", dir=session.folder)
    shutil.copyfile(help_file, os.path.join(folder, "Readme.rtf"))
    return harness.Game(session, program, folder, environment={"LD_PRELOAD": ""})


def open_help(game):
    """Help through the menu, as a screen reader opens it."""
    main = game.window("frame", 'Игра "Тарвик"', timeout=60.0)
    game.press(game.find(main, "menu item", "Help"))
    return game.window("dialog", "Help", timeout=60.0)


def scroll_range(game, help_window):
    """The upper end of the text view's scroll bar (the one shown: the view has no horizontal one),
    which changes as the layout goes on."""
    bar = game.pyatspi.findDescendant(help_window, lambda node: node.getRoleName() == "scroll bar" and
                                      game.has_state(node, "showing"))
    return bar.queryValue().maximumValue if bar is not None else 0


def walk(game, help_window):
    """Seconds for one walk: every descendant of the window and its role, as a search for the
    window's text does."""
    start = time.perf_counter()
    found = game.all(help_window, "text")
    spent = time.perf_counter() - start
    if len(found) != 1:
        raise RuntimeError(f"the walk found {len(found)} texts")
    return spent


def walks_while_laying_out(game, help_window):
    """Walks from the moment Help is shown: (walks while the scroll range still grew, walks after)."""
    during, after = [], []
    started = last_change = time.monotonic()
    last_range = scroll_range(game, help_window)
    while time.monotonic() - last_change < SETTLED_SECONDS and time.monotonic() - started < LONGEST_SECONDS:
        spent = walk(game, help_window)
        now_range = scroll_range(game, help_window)
        if now_range != last_range:
            last_range, last_change = now_range, time.monotonic()
            during.append(spent)
        else:
            after.append(spent)
    return during, after


def spread(values):
    if not values:
        return f"{'-':>20}"
    return f"{min(values):6.3f} {statistics.median(values):6.3f} {max(values):6.3f}"


def measure(session, program, what, path):
    game = start(session, program, path)
    try:
        help_window = open_help(game)
        during, after = walks_while_laying_out(game, help_window)
    finally:
        game.stop()
    megabytes = os.path.getsize(path) / (1 << 20)
    print(f"{what:<36} {megabytes:6.1f}  {len(during):4d} {spread(during)}  {len(after):4d} {spread(after)}", flush=True)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append("python3-pyatspi")
    if missing:
        print("accessible_walk: missing " + ", ".join(missing) + " (run scripts/deps.sh bench)")
        return 1
    program, writer, files = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3:]
    session = harness.Session()
    made = tempfile.mkdtemp(prefix="largest-")
    try:
        cases = [(path, path) for path in files] or largest_help_files(writer, made)
        print(f"{'':<36} {'':>6}  {'walks while laying out':>25}  {'walks after':>25}")
        print(f"{'file':<36} {'MB':>6}  {'n':>4} {'min / median / max s':>20}  {'n':>4} {'min / median / max s':>20}")
        for what, path in cases:
            measure(session, program, what, path)
    finally:
        session.close()
        shutil.rmtree(made, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Starts the installed game as a user does from a terminal and checks what they see:
    python3 installed_package.py COMMAND DESKTOP_ENTRY

COMMAND (the installed `tarvik`) is run from a folder without a help file, on a virtual display. No
error box may come up, the Help window must hold the rules, and the class of the game's window must
be the StartupWMClass of the installed menu entry DESKTOP_ENTRY, by which docks match the two.
scripts/package.sh runs this on the package it builds. Exits 77 when the machine lacks the tools."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

TITLE = 'Игра "Тарвик"'


def entry_key(entry, key):
    with open(entry, encoding="utf-8") as lines:
        return next(line.split("=", 1)[1].strip() for line in lines if line.startswith(key + "="))


def window_class(game):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(game.process.pid), "--name",
                            "^" + TITLE + "$"], capture_output=True, text=True).stdout.split()
    if not found:
        raise AssertionError("the main window is not on the display")
    said = subprocess.run(["xprop", "-id", found[0], "WM_CLASS"], check=True, capture_output=True, text=True).stdout
    print(said.strip())
    return [part.strip().strip('"') for part in said.split("=", 1)[1].split(",")]


def check(session, command, entry):
    home = tempfile.mkdtemp(prefix="home-", dir=session.folder)
    game = harness.Game(session, command, home)
    try:
        main = game.window("frame", TITLE)
        # The error box would come before the main window: by now it would be there.
        alerts = [w.name for w in game.windows() if w.getRoleName() == "alert"]
        if alerts:
            raise AssertionError(f"an error box came up: {alerts}")
        help_menu = game.find(game.find(main, "menu bar"), "menu item", "Помощь")
        game.press(game.find(help_menu, "menu item", "Help"))
        text = game.find(game.window("dialog", "Help"), "text").queryText()
        rules = text.getText(0, text.characterCount)
        if not (rules.startswith("Игра «Тарвик»") and "Как играть" in rules):
            raise AssertionError(f"the Help window does not hold the rules: {rules[:60]!r}")
        print(f"Help shows the rules: {rules.splitlines()[0]!r} ...")
        expected = entry_key(entry, "StartupWMClass")
        if expected not in window_class(game):
            raise AssertionError(f"the window's class is not the entry's StartupWMClass {expected!r}")
    finally:
        game.stop()


def main():
    command, entry = sys.argv[1:3]
    missing = harness.missing_tools() + (["xprop"] if subprocess.run(["which", "xprop"], capture_output=True).returncode
                                         else [])
    if missing:
        print("installed game not checked, missing: " + ", ".join(missing))
        return 77
    session = harness.Session()
    try:
        check(session, command, entry)
    finally:
        session.close()
    print(f"{command}: started from another folder, no error box, Help has the rules, window class matched")
    return 0


if __name__ == "__main__":
    sys.exit(main())

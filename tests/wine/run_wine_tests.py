"""The Windows build played under Wine: run by `scripts/windows.sh --test`.

    python3 run_wine_tests.py STAGE INSTALLER PREFIXES [SHOTS]

STAGE is the unpacked zip's folder (Tarvik.exe, Readme.rtf, Qt's Russian texts), INSTALLER the setup
program, PREFIXES a folder for fresh Wine prefixes, SHOTS an optional folder for screenshots.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from harness import clock_for, clock_text, FAKETIME_LIBRARY, picture_pixels  # noqa: E402
from wine_session import BLUE, GREEN, WineGame, WineSession  # noqa: E402

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# The main window's client area and its controls, in client pixels, as laid out.
CLIENT = (375, 222)
LEFT_DIE, RIGHT_DIE = (16, 32), (88, 32)
NEW_GAME_BUTTON = (208 + 153 // 2, 120 + 41 // 2)
ROLL_BUTTON = (16 + 137 // 2, 120 + 41 // 2)


def rgb_rows(data, width, height):
    return [[tuple(data[(row * width + column) * 3:(row * width + column) * 3 + 3]) for column in range(width)]
            for row in range(height)]


def face(pips):
    return rgb_rows(picture_pixels(os.path.join(SOURCE, "resources", "dice", f"K{pips}.bmp")), 64, 64)


class Cases:
    def __init__(self, stage, installer, prefixes, shots):
        self.stage, self.installer, self.prefixes, self.shots = stage, installer, prefixes, shots
        self.failures = []

    def shot(self, session, window, name):
        if self.shots:
            session.screenshot(window, os.path.join(self.shots, name + ".png"))

    @staticmethod
    def lines(path):
        return open(path).read().split() if os.path.exists(path) else []

    def check(self, condition, what):
        if not condition:
            raise AssertionError(what)

    def run(self, name, case, *args):
        started = time.monotonic()
        try:
            case(*args)
            print(f"PASS {name} ({time.monotonic() - started:.1f} s)", flush=True)
        except Exception:
            self.failures.append(name)
            print(f"FAIL {name}", flush=True)
            traceback.print_exc()

    # The game from the unpacked zip ------------------------------------------------------------------

    def game_in_stage(self, session):
        folder = tempfile.mkdtemp(dir=session.folder)
        for entry in os.listdir(self.stage):
            source = os.path.join(self.stage, entry)
            (shutil.copytree if os.path.isdir(source) else shutil.copy)(source, os.path.join(folder, entry))
        return folder

    def the_table_as_laid_out(self, session):
        folder = self.game_in_stage(session)
        clock = clock_for(5, 4)
        game = WineGame(session, os.path.join(folder, "Tarvik.exe"), folder,
                        {"LD_PRELOAD": FAKETIME_LIBRARY, "FAKETIME": clock_text(clock), "TZ": "UTC",
                         "FAKETIME_DONT_FAKE_MONOTONIC": "1"})  # the wall clock stands; Wine's timers run
        try:
            width, height = game.width, game.height - game.client_top
            self.check((width, height) == CLIENT, f"client area {width} x {height}, not {CLIENT}")
            self.check(game.client_pixels(*LEFT_DIE, 1, 1)[0][0] == GREEN, "a die is shown before any game")
            self.shot(session, game.window, "wine-start")

            game.activate()
            session.keys("ctrl+n")  # a new game by the keyboard
            time.sleep(1)
            game.click(*ROLL_BUTTON)  # a roll by the mouse
            time.sleep(1.5)
            self.check(game.client_pixels(*LEFT_DIE, 64, 64) == face(5), "the left die is not K5")
            self.check(game.client_pixels(*RIGHT_DIE, 64, 64) == face(4), "the right die is not K4")
            self.shot(session, game.window, "wine-after-a-roll")
            game.click(*NEW_GAME_BUTTON)  # the new-game button clears nothing from the dice
            time.sleep(1)
            self.check(game.client_pixels(*LEFT_DIE, 64, 64) == face(5), "a new game took the dice away")
            self.shot(session, game.window, "wine-after-a-new-game")
        finally:
            game.stop()


    def title_from_the_executables_name(self, session):
        """TARVIK.EXE in a folder without a help file: the error box is captioned "Tarvik", and the
        game goes on after it."""
        folder = tempfile.mkdtemp(dir=session.folder)
        shutil.copy(os.path.join(self.stage, "Tarvik.exe"), os.path.join(folder, "TARVIK.EXE"))
        process = subprocess.Popen(["wine", "TARVIK.EXE"], cwd=folder, env=session.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            box = session.wait_window("Tarvik")
            self.shot(session, box, "wine-error-box")
            session.run(["xdotool", "windowfocus", "--sync", box], check=False)
            session.keys("Return")
            session.wait_window(WineGame.TITLE)
        finally:
            process.terminate()
            process.wait(10)
            session.run(["wineserver", "-w"], check=False)

    def link_recorder(self, session):
        """Wine hands links that the shell opens to the desktop's programs it is told of: here a script
        that writes them down."""
        folder = tempfile.mkdtemp(dir=session.folder)
        log = os.path.join(folder, "links")
        script = os.path.join(folder, "tarvik-link-recorder")
        with open(script, "w") as out:
            out.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{log}"\n')
        os.chmod(script, 0o755)
        for value in ("Browsers", "Mailers"):
            session.wine("reg", "add", r"HKCU\Software\Wine\WineBrowser", "/v", value, "/d", "tarvik-link-recorder",
                         "/f")
        return {"PATH": folder + os.pathsep + os.environ["PATH"]}, log

    def open_help(self, session, if_empty):
        """F1 in the focused game: the Help window, checked to show text (dark pixels in plenty)."""
        session.keys("F1")
        help_window = session.wait_window("Help")
        x, y, width, height = session.geometry(help_window)
        text = [pixel for row in session.pixels(x, y, width, height) for pixel in row if max(pixel) < 96]
        self.check(len(text) > 500, if_empty)
        return help_window

    def help_and_about(self, session):
        folder = self.game_in_stage(session)
        path, links = self.link_recorder(session)
        game = WineGame(session, os.path.join(folder, "Tarvik.exe"), folder, path)
        try:
            game.activate()
            help_window = self.open_help(session, "the Help window shows no text")
            self.shot(session, help_window, "wine-help")
            session.keys("Escape")
            session.wait_no_window("Help")

            game.activate()
            session.keys("alt", "Right", "Return", "Down", "Return")  # Помощь, then About...
            about = session.wait_window("About")
            x, y, width, height = session.geometry(about)
            logo = rgb_rows(picture_pixels(os.path.join(SOURCE, "resources", "about", "logo.jpg")), 71, 71)
            shown = session.pixels(x, y, 71, 71)
            differing = sum(1 for row in range(71) for column in range(71)
                            if max(abs(a - b) for a, b in zip(shown[row][column], logo[row][column])) > 2)
            self.check(differing == 0, f"{differing} pixels of the logo differ from the picture")
            self.shot(session, about, "wine-about")
            session.click(x + 40, y + 104)  # the mail link
            session.click(x + 40, y + 126)  # the web link
            end = time.monotonic() + 20
            while time.monotonic() < end and len(self.lines(links)) < 2:
                time.sleep(0.2)
            self.check(self.lines(links) == ["mailto:info@tarvik-games.example", "https://tarvik-games.example/"],
                       f"the shell was handed {self.lines(links)}")
            session.run(["xdotool", "windowfocus", "--sync", about], check=False)
            session.keys("Return")  # Ok
            session.wait_no_window("About")
        finally:
            game.stop()

    # A help file in Windows' Western page --------------------------------------------------------------

    ACCENTED = r"Caf\'e9 cr\'e8me br\'fbl\'e9e \'e0 la fran\'e7aise, na\'efve \'c9t\'e9 \'f1 \'fc\'df"
    ESCAPED = (r"Caf\u233? cr\u232?me br\u251?l\u233?e \u224? la fran\u231?aise, na\u239?ve \u201?t\u233? "
               r"\u241? \u252?\u223?")
    WRONG = "Caf? cr?me br?l?e ? la fran?aise, na?ve ?t? ? ??"

    def help_pixels(self, session, code_page, text, font="Arial"):
        folder = self.game_in_stage(session)
        with open(os.path.join(folder, "Readme.rtf"), "w", encoding="ascii") as rtf:
            rtf.write(r"{\rtf1\ansi\ansicpg%d\deff0{\fonttbl{\f0\fnil\fcharset0 %s;}}\f0\fs28 %s\par}"
                      % (code_page, font, text))
        game = WineGame(session, os.path.join(folder, "Tarvik.exe"), folder)
        try:
            game.activate()
            session.keys("F1")
            help_window = session.wait_window("Help")
            x, y, width, height = session.geometry(help_window)
            return session.pixels(x, y, width, height)
        finally:
            game.stop()

    def western_page_accents(self, session):
        """The accents of a file in code page 1252 show as the same characters written as Unicode."""
        accented = self.help_pixels(session, 1252, self.ACCENTED)
        self.check(accented == self.help_pixels(session, 1251, self.ESCAPED),
                   "the code page 1252 file does not show the characters its Unicode twin shows")
        self.check(accented != self.help_pixels(session, 1252, self.WRONG), "the comparison sees no text")

    def missing_fonts_fall_back_to_liberation(self, session):
        """Wine has none of the fonts help files name most: Arial shows as the bundled Liberation Sans,
        so the rules are in a sans-serif face, and the serif and fixed faces have their Liberation twins."""
        shown = {font: self.help_pixels(session, 1252, self.ACCENTED, font)
                 for font in ("Arial", "Liberation Sans", "Times New Roman", "Liberation Serif", "Courier New",
                              "Liberation Mono")}
        for asked, twin in (("Arial", "Liberation Sans"), ("Times New Roman", "Liberation Serif"),
                            ("Courier New", "Liberation Mono")):
            self.check(shown[asked] == shown[twin], f"{asked} is not shown as {twin}")
        self.check(shown["Arial"] != shown["Times New Roman"], "the sans-serif and serif faces look the same")
        self.check(shown["Arial"] != shown["Courier New"], "the sans-serif and fixed faces look the same")

    # The installer --------------------------------------------------------------------------------------

    def silent_install_and_uninstall(self, _):
        session = WineSession(os.path.join(self.prefixes, "install"))
        try:
            self.install_play_uninstall(session)
        finally:
            session.close()

    def install_play_uninstall(self, session):
        session.wine(self.installer, "/S")
        session.run(["wineserver", "-w"])
        folder = session.unix_path(r"C:\Program Files\Tarvik")
        installed = sorted(os.path.relpath(os.path.join(root, name), folder)
                           for root, _, names in os.walk(folder) for name in names)
        self.check(installed == ["COPYING.txt", "LICENSE-OFL.txt", "Readme.rtf", "Tarvik.exe", "Uninstall.exe",
                                 "qt.conf", os.path.join("translations", "qtbase_ru.qm")], f"installed: {installed}")
        key = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvik"
        listed = session.wine("reg", "query", key, check=False, text=True)
        self.check("Uninstall.exe" in listed.stdout, "the uninstaller is not in the list of programs")
        shortcut = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Tarvik.lnk"
        self.check(os.path.exists(session.unix_path(shortcut)), "no Start-menu shortcut")

        # The shortcut starts the game in its folder: no error box, the rules in Help.
        starter = subprocess.Popen(["wine", "start", shortcut], env=session.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        window = session.wait_window(WineGame.TITLE)
        self.check(not session.windows_named("Tarvik"), "the game started from the shortcut shows an error box")
        session.run(["xdotool", "windowfocus", "--sync", window], check=False)
        help_window = self.open_help(session, "Help is empty: the shortcut's game did not find its help file")
        self.shot(session, help_window, "wine-installed-help")
        session.run(["wineserver", "-k"], check=False)
        starter.wait(10)

        session.wine(session.unix_path(r"C:\Program Files\Tarvik\Uninstall.exe"), "/S")
        session.run(["wineserver", "-w"])
        self.check(not os.path.exists(folder), f"left behind: {os.listdir(folder) if os.path.exists(folder) else ''}")
        self.check(not os.path.exists(session.unix_path(shortcut)), "the shortcut is left behind")
        self.check(session.wine("reg", "query", key, check=False).returncode != 0, "the uninstall key is left")


def main():
    stage, installer, prefixes = sys.argv[1:4]
    shots = sys.argv[4] if len(sys.argv) > 4 else None
    if shots:
        os.makedirs(shots, exist_ok=True)
    cases = Cases(stage, installer, prefixes, shots)
    session = WineSession(os.path.join(prefixes, "play"))
    try:
        cases.run("the table as laid out, a new game and a roll", cases.the_table_as_laid_out, session)
        cases.run("the title from the executable's name, the help file from the current folder",
                  cases.title_from_the_executables_name, session)
        cases.run("Help shows the rules, About the logo", cases.help_and_about, session)
        cases.run("a help file in code page 1252 shows its accents", cases.western_page_accents, session)
        cases.run("Arial, Times New Roman and Courier New fall back to Liberation",
                  cases.missing_fonts_fall_back_to_liberation, session)
        cases.run("a silent install, the shortcut's game, a silent uninstall", cases.silent_install_and_uninstall, session)
    finally:
        session.close()
    if cases.failures:
        print(f"{len(cases.failures)} failed: {', '.join(cases.failures)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

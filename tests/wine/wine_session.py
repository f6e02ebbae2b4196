"""The Windows build under Wine on a virtual display, driven as a player drives it.

A WineSession is one Xvfb display (no window manager: Wine then draws no frame, and a window's X
window is its menu bar and client area) and one Wine prefix. A WineGame is one run of Tarvik.exe in
a folder, found by its title; it is acted on with real keys and clicks (xdotool) and read back from
the screen's pixels, since screen readers do not reach Wine's windows.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from harness import XDisplay  # noqa: E402

GREEN = (0, 128, 0)
BLUE = (0, 0, 255)


class WineSession:
    def __init__(self, prefix, screen=(1024, 768)):
        self.prefix = prefix
        self.folder = tempfile.mkdtemp(prefix="tarvik-wine-")
        self.display = XDisplay(screen)
        self.env = dict(os.environ, DISPLAY=self.display.name, WINEPREFIX=prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="C.UTF-8")
        self.env.pop("WAYLAND_DISPLAY", None)
        if not os.path.exists(os.path.join(prefix, "system.reg")):
            self.wine("wineboot", "--init")
        self.run(["wineserver", "-w"])

    def run(self, args, **kwargs):
        return subprocess.run(args, env=self.env, check=kwargs.pop("check", True), **kwargs)

    def wine(self, *args, **kwargs):
        return self.run(["wine", *args], capture_output=True, **kwargs)

    def unix_path(self, windows_path):
        return self.run(["winepath", "-u", windows_path], capture_output=True, text=True).stdout.strip()

    def close(self):
        self.run(["wineserver", "-k"], check=False, capture_output=True)
        self.display.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    # The screen ---------------------------------------------------------------------------------

    def windows_named(self, title):
        found = self.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], capture_output=True,
                         text=True, check=False)
        return found.stdout.split()

    def wait_window(self, title, timeout=30.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            windows = self.windows_named(title)
            if windows:
                time.sleep(0.5)  # let it paint
                return windows[0]
            time.sleep(0.2)
        raise AssertionError(f"no window titled {title!r} within {timeout} s")

    def wait_no_window(self, title, timeout=15.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if not self.windows_named(title):
                return
            time.sleep(0.2)
        raise AssertionError(f"the window {title!r} is still there")

    def geometry(self, window):
        shell = self.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True,
                         text=True).stdout
        values = dict(line.split("=", 1) for line in shell.split())
        return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))

    def pixels(self, x, y, width, height):
        """The screen's pixels in that rectangle as rows of (r, g, b)."""
        data = self.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                         "-depth", "8", "rgb:-"], capture_output=True).stdout
        return [[tuple(data[(row * width + column) * 3:(row * width + column) * 3 + 3]) for column in range(width)]
                for row in range(height)]

    def screenshot(self, window, path):
        self.run(["import", "-window", window, path], capture_output=True)

    def click(self, x, y):
        self.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])

    def keys(self, *keys):
        self.run(["xdotool", "key", "--delay", "50", *keys])


class WineGame:
    """Tarvik.exe started in `folder`, its main window found by its title."""

    TITLE = 'Игра "Тарвик"'

    def __init__(self, session, program, folder, extra_env=None):
        self.session = session
        env = dict(session.env, **(extra_env or {}))
        self.process = subprocess.Popen(["wine", program], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.window = session.wait_window(self.TITLE)
        self.x, self.y, self.width, self.height = session.geometry(self.window)
        self.client_top = self._client_top()

    def _client_top(self):
        """The client area starts with the balance line, a blue bar across the whole width."""
        column = self.session.pixels(self.x + self.width // 2, self.y, 1, self.height)
        for row, (pixel,) in enumerate(column):
            if pixel == BLUE:
                return row
        raise AssertionError("no blue balance line in the main window")

    def client(self, left, top):
        """Screen coordinates of a point of the client area."""
        return self.x + left, self.y + self.client_top + top

    def client_pixels(self, left, top, width, height):
        x, y = self.client(left, top)
        return self.session.pixels(x, y, width, height)

    def click(self, left, top):
        self.session.click(*self.client(left, top))

    def activate(self):
        self.session.run(["xdotool", "windowfocus", "--sync", self.window], check=False, capture_output=True)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.session.run(["wineserver", "-w"], check=False)

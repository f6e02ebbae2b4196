"""Drives the built game from outside, as a player and a screen reader meet it.

A Session is one virtual X display (Xvfb, us+ru keyboard, no window manager) with a private
session bus and accessibility bus. libatspi keeps its first bus connection for the life of the
process, so one test run uses one Session and restarts only the program between cases.

A Game is one run of the program in that session: its windows are found over AT-SPI by the
program's pid, its clock is frozen by libfaketime at an instant the test chooses (and can change
while it runs), and its URL opener is a script that writes down every link it is handed.
"""

import datetime
import glob
import os
import shutil
import signal
import subprocess
import tempfile
import time

# Debian's libfaketime, in the folder of whatever architecture this machine has.
FAKETIME_LIBRARY = next(iter(glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1")),
                        "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1")
TOOLS = ["Xvfb", "setxkbmap", "dbus-daemon", "dbus-send", "xdotool", "import", "convert"]


def missing_tools():
    """What this machine lacks to run the suite (deps.sh e2e installs all of it)."""
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if not os.path.exists(FAKETIME_LIBRARY):
        missing.append(FAKETIME_LIBRARY)
    try:
        import gi  # noqa: F401
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append("python3-pyatspi")
    return missing


def _read_line_from(process_args):
    """Starts a process that writes one line (a display number, a bus address) to a pipe. Its output
    goes nowhere: a daemon that the bus starts for a window manager may outlive the suite, and must not
    keep the output of whoever runs the suite (CTest) open."""
    read_end, write_end = os.pipe()
    args = [arg.replace("{fd}", str(write_end)) for arg in process_args]
    process = subprocess.Popen(args, pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    os.close(write_end)
    data = b""
    while not data.endswith(b"\n"):
        chunk = os.read(read_end, 4096)
        if not chunk:
            break
        data += chunk
    os.close(read_end)
    return process, data.decode().strip()


class XDisplay:
    """A virtual X display (Xvfb) of `screen` pixels with a us+ru keyboard. `name` is its DISPLAY."""

    def __init__(self, screen):
        self.screen = screen
        self.process, number = _read_line_from(
            ["Xvfb", "-displayfd", "{fd}", "-screen", "0", f"{screen[0]}x{screen[1]}x24", "-nolisten", "tcp",
             "-noreset"])
        self.name = ":" + number
        # Two layouts, so that xdotool types Cyrillic through the keyboard's second group.
        subprocess.run(["setxkbmap", "-display", self.name, "-layout", "us,ru"], check=True)

    def close(self):
        self.process.terminate()
        self.process.wait(5)


class Session:
    """`screen` is the virtual screen's size in pixels; `scale` is handed to every program run as
    QT_SCALE_FACTOR, as a desktop set to that density does."""

    def __init__(self, screen=(1024, 768), scale=1):
        self.folder = tempfile.mkdtemp(prefix="tarvik-e2e-")
        self.processes = []
        self.screen = screen
        self.scale = scale
        self.display = XDisplay(screen)
        self.processes.append(self.display.process)
        os.environ["DISPLAY"] = self.display.name
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        self.bus, address = _read_line_from(
            ["dbus-daemon", "--session", "--nofork", "--print-address={fd}"])
        self.processes.append(self.bus)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        # Qt does not start the accessibility bus; it only watches for it. Ask for it first.
        reply = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                                "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                               check=True, capture_output=True, text=True)
        self.a11y_address = reply.stdout.strip()
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Gio
        self.a11y_bus = Gio.DBusConnection.new_for_address_sync(
            self.a11y_address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)

    def close(self):
        # The bus starts services when they are first asked for (the accessibility bus, a window
        # manager's settings daemon) and a service may leave its parent: every process that carries
        # this session's bus address was started by the suite, and ends with it.
        helpers = _started_on_bus(os.environ["DBUS_SESSION_BUS_ADDRESS"])
        for process in reversed(self.processes):
            process.terminate()
        for pid in helpers:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in self.processes:
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(self.folder, ignore_errors=True)


def _started_on_bus(address):
    """The processes, other than this one, whose environment names that session bus."""
    wanted = b"DBUS_SESSION_BUS_ADDRESS=" + address.encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if wanted in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found


def press(session, node, action="Press"):
    """Runs an action without waiting for a reply: Qt runs it inside the call, and a slot that
    opens a modal window would keep the call from returning until the window closes."""
    from gi.repository import Gio, GLib
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        raise AssertionError(f"{node.getRoleName()} {node.name!r} has no action {action!r}: {names}")
    message = Gio.DBusMessage.new_method_call(node.app.bus_name, node.path, "org.a11y.atspi.Action", "DoAction")
    message.set_body(GLib.Variant("(i)", (names.index(action),)))
    message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
    session.a11y_bus.send_message(message, Gio.DBusSendMessageFlags.NONE)
    session.a11y_bus.flush_sync(None)


def picture_pixels(path, scale=1):
    """A picture file's pixels as RGB bytes row by row, enlarged `scale` times pixel by pixel."""
    return subprocess.run(["convert", path, "-scale", f"{scale * 100}%", "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout


def clock_text(ms_since_midnight, day=datetime.date(2026, 5, 1)):
    """libfaketime's frozen instant for a UTC time of day. The trailing 5 at 0.1 ms keeps the
    millisecond from being rounded down on its way through a double."""
    seconds, ms = divmod(ms_since_midnight, 1000)
    minutes, second = divmod(seconds, 60)
    hour, minute = divmod(minutes, 60)
    return f"{day.isoformat()} {hour:02d}:{minute:02d}:{second:02d}.{ms:03d}5"


class Timeout(AssertionError):
    pass


class Game:
    """One run of the program. `folder` is its current directory (where it looks for the help file).
    It runs on the session's display unless given another `display` (":N"); `environment` adds to or
    overrides the variables it is started with."""

    def __init__(self, session, program, folder, clock_ms=0, display=None, environment=None):
        import pyatspi
        self.pyatspi = pyatspi
        self.session = session
        self.folder = folder
        self.display = display or session.display.name
        self.work = tempfile.mkdtemp(prefix="run-", dir=session.folder)
        self.clock_file = os.path.join(self.work, "clock")
        self.opened_log = os.path.join(self.work, "opened")
        self.set_clock(clock_ms)
        bin_folder = os.path.join(self.work, "bin")
        os.mkdir(bin_folder)
        opener = os.path.join(bin_folder, "xdg-open")
        with open(opener, "w") as script:
            script.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{self.opened_log}"\n')
        os.chmod(opener, 0o755)
        env = {
            "PATH": bin_folder + os.pathsep + "/usr/bin:/bin",
            "HOME": self.work,
            "LANG": "C.UTF-8",
            "TZ": "UTC",
            "DISPLAY": self.display,
            "XDG_RUNTIME_DIR": os.environ["XDG_RUNTIME_DIR"],
            "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "LD_PRELOAD": FAKETIME_LIBRARY,
            "FAKETIME_TIMESTAMP_FILE": self.clock_file,
            "FAKETIME_NO_CACHE": "1",
            "FAKETIME_DONT_FAKE_MONOTONIC": "1",
        }
        if session.scale != 1:
            env["QT_SCALE_FACTOR"] = str(session.scale)
        # A sanitizer build of the program reads its options from these (scripts/sanitize.sh).
        env.update({name: os.environ[name] for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")
                    if name in os.environ})
        env.update(environment or {})
        # Qt's own warnings go to a file: a pipe nobody reads could fill and stop the program.
        self.log = open(os.path.join(self.work, "output"), "w")
        self.process = subprocess.Popen([program], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.app = self.wait(self._application, what="the program on the accessibility bus")

    # The program ----------------------------------------------------------------------------

    def _application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == self.process.pid and app.childCount > 0:
                    return app
            except Exception:
                continue
        return None

    def set_clock(self, ms_since_midnight):
        """Freezes the program's clock at that UTC time of day (atomically, as it may be reading)."""
        temporary = self.clock_file + ".new"
        with open(temporary, "w") as clock:
            clock.write(clock_text(ms_since_midnight) + "\n")
        os.replace(temporary, self.clock_file)

    def opened(self):
        """The links handed to the desktop's URL opener so far."""
        if not os.path.exists(self.opened_log):
            return []
        with open(self.opened_log) as log:
            return log.read().splitlines()

    def output(self):
        """What the program has written to its standard output and error so far."""
        with open(os.path.join(self.work, "output"), errors="replace") as output:
            return output.read()

    def wait_exit(self, timeout=10):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Timeout("the program did not end")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()

    # Waiting --------------------------------------------------------------------------------

    def wait(self, condition, timeout=10.0, what="a condition"):
        """Polls `condition` (pumping the accessibility events) until it gives something true."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        deadline = time.monotonic() + timeout
        while True:
            while context.pending():
                context.iteration(False)
            try:
                result = condition()
            except Exception:
                result = None
            if result:
                return result
            if time.monotonic() > deadline:
                raise Timeout(f"waited {timeout} s for {what}")
            if self.process.poll() is not None and condition != self._exited:
                raise Timeout(f"the program ended (code {self.process.returncode}) while waiting for {what}")
            time.sleep(0.05)

    def _exited(self):
        return self.process.poll() is not None

    # Finding ---------------------------------------------------------------------------------

    def windows(self):
        return [self.app.getChildAtIndex(i) for i in range(self.app.childCount)]

    def window(self, role, name=None, timeout=10.0):
        """A showing top-level window of that role (and name)."""
        def find():
            for window in self.windows():
                if window.getRoleName() == role and (name is None or window.name == name) and \
                        self.has_state(window, "showing"):
                    return window
            return None
        return self.wait(find, timeout, what=f"a {role} window {name!r}")

    def no_window(self, role, name=None, timeout=10.0):
        def gone():
            return not any(w.getRoleName() == role and (name is None or w.name == name)
                           and self.has_state(w, "showing") for w in self.windows())
        self.wait(gone, timeout, what=f"the {role} window {name!r} to close")

    def find(self, root, role, name=None, prefix=None):
        """The first descendant of `root` with that role whose name is `name` or starts with `prefix`."""
        def matches(node):
            if node.getRoleName() != role:
                return False
            if name is not None:
                return node.name == name
            return prefix is None or node.name.startswith(prefix)
        found = self.pyatspi.findDescendant(root, matches, breadth_first=True)
        if found is None:
            raise AssertionError(f"no {role} {name or prefix!r} in {root.name!r}")
        return found

    def all(self, root, role):
        return self.pyatspi.findAllDescendants(root, lambda node: node.getRoleName() == role)

    def has_state(self, node, state):
        return node.getState().contains(getattr(self.pyatspi, "STATE_" + state.upper()))

    def focused(self):
        """The object with the keyboard focus in any of the program's windows."""
        for window in self.windows():
            found = self.pyatspi.findDescendant(window, lambda node: self.has_state(node, "focused"))
            if found is not None:
                return found
        return None

    # Acting as a screen reader does --------------------------------------------------------

    def press(self, node, action="Press"):
        press(self.session, node, action)

    def value(self, node):
        return node.queryValue()

    def set_value(self, node, number):
        if not self.has_state(node, "enabled"):
            raise AssertionError(f"{node.name!r} is disabled: no player could set it")
        node.queryValue().currentValue = number

    def wait_name(self, node, name, timeout=10.0):
        return self.wait(lambda: node.name == name and name, timeout,
                         what=f"{node.getRoleName()} to be named {name!r} (is {node.name!r})")

    # The program's windows as the X server has them, in screen pixels --------------------------

    def x_tool(self, *args, check=True):
        """Runs an X client (xdotool, xprop, import) on the program's display; its output as text."""
        return subprocess.run(args, check=check, capture_output=True, text=True,
                              env=dict(os.environ, DISPLAY=self.display)).stdout

    def x_windows(self, title=None, shown=True):
        """The X ids of the program's top-level windows (with that title)."""
        found = self.x_tool("xdotool", "search", "--all", *(["--onlyvisible"] if shown else []), "--pid",
                            str(self.process.pid), *(["--name", f"^{title}$"] if title else []), check=False)
        return found.split()

    def shown_x_windows(self):
        """(x, y, width, height) of each of the program's mapped top-level windows."""
        return [self.x_geometry(window) for window in self.x_windows()]

    def x_geometry(self, window):
        values = dict(line.split("=", 1) for line in self.x_tool("xdotool", "getwindowgeometry", "--shell",
                                                                 window).split())
        return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))

    def screen_pixels(self, x, y, width, height):
        """The screen's pixels in that rectangle, as RGB bytes row by row."""
        return subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                               "-depth", "8", "rgb:-"], check=True, capture_output=True,
                              env=dict(os.environ, DISPLAY=self.display)).stdout

    # Acting with the real keyboard and mouse --------------------------------------------------

    def click(self, node):
        x, y, width, height = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.x_tool("xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1")

    def focus_window(self, title):
        """Gives the keyboard to the program's window of that title, as a window manager does when
        a window opens or another closes (the session has none)."""
        self.x_tool("xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid), "--name",
                    f"^{title}$", "windowfocus")

    def keys(self, *keys):
        self.x_tool("xdotool", "key", "--delay", "30", *keys)

    def type(self, text):
        self.x_tool("xdotool", "type", "--delay", "30", text)


class Listener:
    """Writes down the accessibility events of one kind, as a screen reader hears them."""

    def __init__(self, game, event_type):
        self.game = game
        self.event_type = event_type
        self.heard = []
        game.pyatspi.Registry.registerEventListener(self._hear, event_type)

    def _hear(self, event):
        try:
            self.heard.append((event.source.getRoleName(), event.source.name))
        except Exception:
            pass

    def close(self):
        self.game.pyatspi.Registry.deregisterEventListener(self._hear, self.event_type)


def dice_for(ms_since_midnight):
    """The two dice the game draws when the clock reads this time of day (its random source)."""
    seed = ms_since_midnight
    dice = []
    for _ in range(2):
        seed = (seed * 134775813 + 1) % 2**32
        dice.append(((seed * 6) >> 32) + 1)
    return tuple(dice)


def clock_for(first, second, after=12 * 3600 * 1000):
    """The first time of day from `after` at which a roll shows these two dice."""
    ms = after
    while dice_for(ms) != (first, second):
        ms += 1
    return ms

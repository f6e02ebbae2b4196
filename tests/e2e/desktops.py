"""The desktops players run the game under: real X11 window managers, each on a virtual display of its
own, a Wayland compositor without a screen, and desktop themes that bring colours and fonts of their
own. Each is started only by the cases that need it, and `missing` says why one cannot run here."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import time

from harness import Timeout, XDisplay


def _wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise Timeout(f"waited {timeout} s for {what}")
        time.sleep(0.05)


def _stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def x_property(display, window, name):
    """An X property of a window (of the root window for None) as xprop prints its value, or None."""
    target = ["-root"] if window is None else ["-id", window]
    said = subprocess.run(["xprop", "-display", display, *target, name], capture_output=True, text=True).stdout
    if not said or "not found" in said or "no such atom" in said:
        return None
    # "NAME(TYPE) = value" for most properties, "NAME(TYPE):" and indented lines for a few.
    first = said.split("\n", 1)[0]
    return (said.split("=", 1) if "=" in first else said.split(":", 1))[1].strip()


def atoms(display, window, name):
    """A property that lists atoms (such as _NET_WM_ALLOWED_ACTIONS), as a set of names."""
    value = x_property(display, window, name)
    return {atom.strip() for atom in value.split(",")} if value else set()


def iconic(display, window):
    """Whether the window manager has minimised the window (its WM_STATE is Iconic)."""
    return "Iconic" in (x_property(display, window, "WM_STATE") or "")


class WindowManager:
    """A real X11 window manager on a virtual display of its own. `name` is the command (a key of
    COMMANDS); the display's `name` is what a game is given to run there."""

    COMMANDS = {
        # xfwm4 reads its settings from xfconfd, which the session bus starts for it.
        "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
        "openbox": ["openbox", "--sm-disable"],
        "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
        "kwin_x11": ["kwin_x11", "--replace"],
    }

    def __init__(self, name, folder, screen=(1280, 1024)):
        self.name = name
        self.display = XDisplay(screen)
        log = open(os.path.join(folder, f"{name}.log"), "w")
        self.process = subprocess.Popen(self.COMMANDS[name], stdin=subprocess.DEVNULL, stdout=log,
                                        stderr=subprocess.STDOUT, env=dict(os.environ, DISPLAY=self.display.name))
        log.close()
        try:
            # A window manager announces itself on the root window once it manages the screen.
            _wait_for(lambda: self.process.poll() is not None or
                      x_property(self.display.name, None, "_NET_SUPPORTING_WM_CHECK"), 20, f"{name} to start")
            if self.process.poll() is not None:
                raise Timeout(f"{name} ended at start (code {self.process.returncode})")
        except Timeout:
            self.close()
            raise

    @staticmethod
    def missing(name):
        """Why this window manager cannot run here, or None."""
        command = WindowManager.COMMANDS[name][0]
        return None if shutil.which(command) else f"{command} is not installed"

    def close(self):
        _stop(self.process)
        self.display.close()


class Weston:
    """Weston with its headless backend and pixman: a Wayland compositor without any screen. A game is
    given `environment` to run on it through Qt's Wayland platform, with the protocol it speaks logged."""

    def __init__(self, folder):
        self.socket = f"tarvik-{os.getpid()}"
        runtime = os.environ["XDG_RUNTIME_DIR"]
        self.log = os.path.join(folder, "weston.log")
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--width=1280", "--height=1024",
             f"--socket={self.socket}", "--idle-time=0", f"--log={self.log}"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            _wait_for(lambda: self.process.poll() is not None or os.path.exists(os.path.join(runtime, self.socket)),
                      20, "weston's socket")
            if self.process.poll() is not None:
                raise Timeout(f"weston ended at start (code {self.process.returncode})")
        except Timeout:
            self.close()
            raise
        self.environment = {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": self.socket, "WAYLAND_DEBUG": "client"}

    @staticmethod
    def missing():
        if shutil.which("weston") is None:
            return "weston is not installed"
        if not _qt_plugin("platforms", "libqwayland-generic.so"):
            return "Qt's Wayland platform (qt6-wayland) is not installed"
        return None

    def close(self):
        _stop(self.process)


# The requests that make a toplevel, name it and give it a parent, as WAYLAND_DEBUG=client logs them.
_NEW_TOPLEVEL = re.compile(r"-> xdg_surface@\d+\.get_toplevel\(new id xdg_toplevel@(\d+)\)")
_TITLE = re.compile(r'-> xdg_toplevel@(\d+)\.set_title\("(.*)"\)$')
_PARENT = re.compile(r"-> xdg_toplevel@(\d+)\.set_parent\(xdg_toplevel@(\d+)\)")


def wayland_parents(log):
    """{title: the title of its parent, or None} of each toplevel a client made, from its protocol log."""
    toplevels = {}  # object id -> [title, parent's entry]; an id may be used again after a destroy
    made = []
    for line in log.splitlines():
        if match := _NEW_TOPLEVEL.search(line):
            toplevels[match[1]] = [None, None]
            made.append(toplevels[match[1]])
        elif (match := _TITLE.search(line)) and match[1] in toplevels:
            toplevels[match[1]][0] = match[2]
        elif (match := _PARENT.search(line)) and match[1] in toplevels:
            toplevels[match[1]][1] = toplevels.get(match[2])
    return {title: parent and parent[0] for title, parent in made}


def _qt_plugin(kind, name):
    """Whether Debian's Qt 6 has that plugin (of whatever architecture this machine has)."""
    return bool(glob.glob(f"/usr/lib/*/qt6/plugins/{kind}/{name}"))


def theme_missing(platform_theme):
    """Why Qt's platform theme of that name cannot be loaded here, or None."""
    plugin = {"gtk3": "libqgtk3.so", "qt6ct": "libqt6ct.so"}[platform_theme]
    if not _qt_plugin("platformthemes", plugin):
        return f"Qt's {platform_theme} platform theme is not installed"
    return None


def dark_theme():
    """GNOME's dark theme, through Qt's gtk3 platform theme."""
    return {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"}


# A high-contrast palette as qt6ct stores one: white text on black, yellow links, one colour a role
# in the order of QPalette::ColorRole.
_HIGH_CONTRAST = ["#ffffff", "#000000", "#ffffff", "#ffffff", "#ffffff", "#ffffff", "#ffffff", "#ffffff",
                  "#ffffff", "#000000", "#000000", "#ffffff", "#1aebff", "#000000", "#ffff00", "#ffff00",
                  "#000000", "#000000", "#000000", "#ffffff", "#ffffff"]


def qt6ct_theme(folder, point_size=None, high_contrast=False):
    """Qt's qt6ct platform theme with a Liberation Sans font of that size, or a high-contrast palette,
    written as its settings dialog writes them."""
    config = tempfile.mkdtemp(prefix="qt6ct-", dir=folder)
    os.mkdir(os.path.join(config, "qt6ct"))
    appearance = ["style=Fusion", f"custom_palette={'true' if high_contrast else 'false'}"]
    if high_contrast:
        scheme = os.path.join(config, "qt6ct", "high-contrast.conf")
        colours = ", ".join(_HIGH_CONTRAST)
        with open(scheme, "w") as conf:
            conf.write(f"[ColorScheme]\nactive_colors={colours}\ndisabled_colors={colours}\n"
                       f"inactive_colors={colours}\n")
        appearance.append(f"color_scheme_path={scheme}")
    with open(os.path.join(config, "qt6ct", "qt6ct.conf"), "w") as conf:
        conf.write("[Appearance]\n" + "\n".join(appearance) + "\n")
        if point_size:
            conf.write(f'\n[Fonts]\ngeneral="Liberation Sans,{point_size},-1,5,400,0,0,0,0,0,0,0,0,0,0,1"\n'
                       f'fixed="Liberation Mono,{point_size},-1,5,400,0,0,0,0,0,0,0,0,0,0,1"\n')
    return {"QT_QPA_PLATFORMTHEME": "qt6ct", "XDG_CONFIG_HOME": config}

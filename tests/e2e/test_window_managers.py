"""The game under real X11 window managers, each on a display of its own: Help and About belong to the
main window, a modal window is never hidden while the main window it blocks stays on the screen, and
the caption buttons are those the windows ask for where the window manager follows what they ask."""

import unittest

import context
import desktops
from harness import Timeout

TITLE = 'Игра "Тарвик"'
MINIMISE = "_NET_WM_ACTION_MINIMIZE"
MAXIMISE = {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}
CLOSE = "_NET_WM_ACTION_CLOSE"
# How long a window manager gets to act on a request before the case takes it as refused.
REFUSAL_WAIT = 1.5


class WindowManagerChecks:
    manager = None  # a key of desktops.WindowManager.COMMANDS
    # Why the window manager's caption buttons are its own choice rather than what a window's hints ask
    # for; None where it follows the hints.
    own_caption_buttons = None

    @classmethod
    def setUpClass(cls):
        reason = desktops.WindowManager.missing(cls.manager)
        if reason:
            raise unittest.SkipTest(f"{reason} (run scripts/deps.sh e2e)")
        try:
            cls.wm = desktops.WindowManager(cls.manager, context.session.folder)
        except Timeout as error:
            raise unittest.SkipTest(f"{cls.manager} cannot run here: {error}")

    @classmethod
    def tearDownClass(cls):
        cls.wm.close()

    def setUp(self):
        self.game = self.start(display=self.wm.display.name)
        self.main = self.game.window("frame", TITLE)
        self.main_id = self.x_window(TITLE, shown=False)

    def x_window(self, title, shown=True):
        return self.game.wait(lambda: next(iter(self.game.x_windows(title, shown)), None),
                              what=f"the X window {title!r}")

    def open_modal(self, caption, title):
        help_menu = self.game.find(self.game.find(self.main, "menu bar"), "menu item", "Помощь")
        self.game.press(self.game.find(help_menu, "menu item", caption))
        self.game.window("dialog", title)
        return self.x_window(title)

    def close_modal(self, title):
        if title == "About":
            self.game.press(self.game.find(self.game.window("dialog", title), "push button", "Ok"))
        else:
            self.game.focus_window(title)
            self.game.keys("Escape")
        self.game.no_window("dialog", title)

    def allowed(self, window):
        return desktops.atoms(self.wm.display.name, window, "_NET_WM_ALLOWED_ACTIONS")

    def iconic(self, window):
        return desktops.iconic(self.wm.display.name, window)

    def test_help_and_about_are_transient_for_the_main_window(self):
        for caption, title in (("Help", "Help"), ("About...", "About")):
            with self.subTest(title):
                window = self.open_modal(caption, title)
                owner = desktops.x_property(self.wm.display.name, window, "WM_TRANSIENT_FOR")
                self.assertEqual(int((owner or "0").rsplit("#", 1)[-1], 16), int(self.main_id),
                                 f"{title} is transient for {owner}, not for the main window {self.main_id}")
                self.close_modal(title)

    def test_a_minimised_modal_window_takes_the_main_window_along(self):
        for caption, title in (("Help", "Help"), ("About...", "About")):
            with self.subTest(title):
                modal = self.open_modal(caption, title)
                self.game.x_tool("xdotool", "windowminimize", modal)
                try:
                    self.game.wait(lambda: self.iconic(modal), timeout=REFUSAL_WAIT)
                except Timeout:
                    self.close_modal(title)  # refused: the modal window stayed on the screen
                    continue
                # Hidden: the main window it blocks must not stay on the screen without it ...
                self.game.wait(lambda: self.iconic(self.main_id), timeout=5,
                               what=f"the main window to go with the minimised {title}")
                # ... and restoring the main window brings it back.
                self.game.x_tool("xdotool", "windowactivate", self.main_id, check=False)
                self.game.wait(lambda: not self.iconic(modal) and self.game.x_windows(title), timeout=5,
                               what=f"{title} back with the main window")
                self.close_modal(title)

    def test_caption_buttons(self):
        if self.own_caption_buttons:
            self.skipTest(self.own_caption_buttons)
        # The main window: resizable, minimise and close, never maximise.
        main = self.allowed(self.main_id)
        self.assertIn(MINIMISE, main)
        self.assertIn(CLOSE, main)
        self.assertFalse(main & MAXIMISE, f"the main window can be maximised: {sorted(main)}")
        # About: no caption buttons at all (xfwm4 still offers Close in its window menu).
        about = self.allowed(self.open_modal("About...", "About"))
        self.assertFalse(about & (MAXIMISE | {MINIMISE}), f"About has caption buttons: {sorted(about)}")


class UnderXfwm4(WindowManagerChecks, context.GameCase):
    manager = "xfwm4"


class UnderOpenbox(WindowManagerChecks, context.GameCase):
    manager = "openbox"
    own_caption_buttons = "openbox draws every caption button whatever a window's hints ask for"


class UnderMutter(WindowManagerChecks, context.GameCase):
    manager = "mutter"


class UnderKWin(WindowManagerChecks, context.GameCase):
    manager = "kwin_x11"
    own_caption_buttons = ("KWin offers maximise for every resizable window and minimise for every window with a "
                           "caption, whatever a window's hints ask for")

"""The game on a Wayland compositor (weston, without a screen) through Qt's Wayland platform: it starts,
and Help and About are shown as toplevels whose parent is the main window, as the protocol the game
speaks says (WAYLAND_DEBUG). The package itself runs the game through XWayland; see docs/window-managers.md."""

import unittest

import context
import desktops
from harness import Timeout

TITLE = 'Игра "Тарвик"'


class OnWayland(context.GameCase):
    @classmethod
    def setUpClass(cls):
        reason = desktops.Weston.missing()
        if reason:
            raise unittest.SkipTest(f"{reason} (run scripts/deps.sh e2e)")
        try:
            cls.weston = desktops.Weston(context.session.folder)
        except Timeout as error:
            raise unittest.SkipTest(f"weston cannot run here: {error}")

    @classmethod
    def tearDownClass(cls):
        cls.weston.close()

    def test_help_and_about_have_the_main_window_as_parent(self):
        g = self.start(environment=self.weston.environment)
        main = g.window("frame", TITLE)
        help_menu = g.find(g.find(main, "menu bar"), "menu item", "Помощь")
        g.press(g.find(help_menu, "menu item", "About..."))
        g.press(g.find(g.window("dialog", "About"), "push button", "Ok"))
        g.no_window("dialog", "About")
        g.press(g.find(help_menu, "menu item", "Help"))
        g.window("dialog", "Help")

        def parents():
            found = desktops.wayland_parents(g.output())
            return found if "Help" in found else None

        parents = g.wait(parents, what="the Help window's toplevel in the protocol log")
        self.assertEqual({title: parents.get(title) for title in ("About", "Help")}, {"About": TITLE, "Help": TITLE})
        self.assertIsNone(parents[TITLE])

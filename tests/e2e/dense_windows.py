"""The game at twice the density on a 1280 x 1024 screen (run_e2e.py --dense): every window it opens
lies on the screen, and the dice and the logo are the renderings drawn for that density."""

import os

import context
from harness import clock_for, picture_pixels

DIE_SIDE = 64
LOGO_SIDE = 71


class DenseScreen(context.GameCase):
    def assert_windows_on_screen(self, game, what):
        width, height = game.session.screen
        windows = game.shown_x_windows()
        self.assertTrue(windows, f"no window shown for {what}")
        for x, y, w, h in windows:
            self.assertTrue(x >= 0 and y >= 0 and x + w <= width and y + h <= height,
                            f"{what}: window at {x},{y} of {w}x{h} leaves the {width}x{height} screen")

    def open_from_menu(self, game, main, caption):
        help_menu = game.find(game.find(main, "menu bar"), "menu item", "Помощь")
        game.press(game.find(help_menu, "menu item", caption))

    def pixels_of(self, game, node, side):
        """The screen under a picture control, at the density of the screen."""
        x, y, _, _ = node.queryComponent().getExtents(game.pyatspi.DESKTOP_COORDS)
        scale = game.session.scale
        return game.screen_pixels(x * scale, y * scale, side * scale, side * scale)

    def resource(self, name):
        return os.path.join(context.resources, name)

    def test_every_window_lies_inside_the_screen(self):
        g = self.start(with_help_file=False)
        error = g.window("alert", "Tarvik")
        self.assert_windows_on_screen(g, "the error box")
        g.press(g.find(error, "push button", "OK"))
        main = g.window("frame", 'Игра "Тарвик"')
        self.assert_windows_on_screen(g, "the main window")
        # Laid out at 318, 165 and 383 wide, twice that would end at 1402: it was moved, not shrunk.
        x, _, w, _ = max(g.shown_x_windows(), key=lambda window: window[2] * window[3])
        self.assertEqual((x, w), (1280 - w, 2 * 375))
        self.open_from_menu(g, main, "About...")
        about = g.window("dialog", "About")
        self.assert_windows_on_screen(g, "the About window")
        g.press(g.find(about, "push button", "Ok"))
        g.no_window("dialog", "About")
        self.open_from_menu(g, main, "Help")
        g.window("dialog", "Help")
        self.assert_windows_on_screen(g, "the Help window")

    def test_dice_are_their_renderings_for_twice_the_density(self):
        g = self.start(clock_ms=clock_for(3, 5))
        main = g.window("frame", 'Игра "Тарвик"')
        g.press(g.find(main, "push button", "Новая игра"))
        roll = g.find(main, "push button", "Бросить кости")
        g.wait(lambda: g.has_state(roll, "enabled"), what="the roll button enabled")
        g.press(roll)
        dice = [g.wait(lambda: next((image for image in g.all(main, "image") if image.name.endswith(str(pips))), None),
                       what=f"a die showing {pips}") for pips in (3, 5)]
        for die, pips in zip(dice, (3, 5)):
            shown = self.pixels_of(g, die, DIE_SIDE)
            dense = picture_pixels(self.resource(f"dice/K{pips}@2x.png"))
            self.assertEqual(shown, dense, f"die {pips} is not its rendering for twice the density")
            self.assertNotEqual(shown, picture_pixels(self.resource(f"dice/K{pips}.bmp"), scale=2))

    def test_logo_is_its_rendering_for_twice_the_density(self):
        g = self.start()
        main = g.window("frame", 'Игра "Тарвик"')
        self.open_from_menu(g, main, "About...")
        about = g.window("dialog", "About")
        logo = g.find(about, "image", "Логотип")
        shown = self.pixels_of(g, logo, LOGO_SIDE)
        self.assertEqual(shown, picture_pixels(self.resource("about/logo@2x.png")))

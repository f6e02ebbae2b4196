"""Start-up, the Help and About windows, and the way out."""

import context

MAIL = "info@tarvik-games.example"
WEB = "https://tarvik-games.example/"


def centred_left(outer_width, button_width):
    """The About button's left edge: half the difference, halves to the even pixel."""
    return round((outer_width - button_width) / 2)


class Windows(context.GameCase):
    def main_window(self, game):
        return game.window("frame", 'Игра "Тарвик"')

    def open_from_menu(self, game, caption):
        main = self.main_window(game)
        help_menu = game.find(game.find(main, "menu bar"), "menu item", "Помощь")
        game.press(game.find(help_menu, "menu item", caption))

    def test_help_shows_the_shipped_rules(self):
        g = self.start()
        self.open_from_menu(g, "Help")
        help_window = g.window("dialog", "Help")
        text = g.find(help_window, "text").queryText()
        rules = text.getText(0, text.characterCount)
        self.assertTrue(rules.startswith("Игра «Тарвик»"), rules[:40])
        self.assertIn("Как играть", rules)
        g.keys("Escape")
        g.no_window("dialog", "Help")

    def test_about_links(self):
        g = self.start()
        self.open_from_menu(g, "About...")
        about = g.window("dialog", "About")
        ok = g.find(about, "push button", "Ok")
        mail = g.find(about, "link", "E-mail: " + MAIL)
        web = g.find(about, "link", WEB)
        self.assertTrue(g.has_state(ok, "focused"))
        # Tab reaches each link in turn; Enter opens it as a click does.
        g.keys("Tab")
        g.wait(lambda: g.has_state(mail, "focused"), what="the focus on the mail link")
        g.keys("Return")
        g.wait(lambda: g.opened() == ["mailto:" + MAIL], what=f"the mail link opened ({g.opened()})")
        g.keys("Tab")
        g.wait(lambda: g.has_state(web, "focused"), what="the focus on the web link")
        g.keys("KP_Enter")
        g.wait(lambda: len(g.opened()) == 2, what="the web link opened")
        g.click(web)
        g.wait(lambda: len(g.opened()) == 3, what="the web link clicked")
        g.press(mail)
        g.wait(lambda: len(g.opened()) == 4, what="the mail link pressed by a screen reader")
        self.assertEqual(g.opened(), ["mailto:" + MAIL, WEB, WEB, "mailto:" + MAIL])

        # The outer width is the mail link's right edge and 20; with no window manager there is
        # no frame, and the button is centred on that width.
        coords = g.pyatspi.DESKTOP_COORDS
        about_x, _, about_width, _ = about.queryComponent().getExtents(coords)
        mail_x, _, mail_width, _ = mail.queryComponent().getExtents(coords)
        ok_x, _, ok_width, _ = ok.queryComponent().getExtents(coords)
        self.assertEqual(about_width, mail_x + mail_width - about_x + 20)
        self.assertEqual(ok_x - about_x, centred_left(about_width, ok_width))

        g.keys("shift+Tab", "shift+Tab")
        g.wait(lambda: g.has_state(ok, "focused"), what="the focus back on Ok")
        g.keys("Return")
        g.no_window("dialog", "About")

    def test_start_without_help_file(self):
        g = self.start(with_help_file=False)
        # The error box comes first, before the main window is shown.
        error = g.window("alert", "Tarvik")
        self.assertEqual([label.name for label in g.all(error, "label") if label.name],
                         ["Cannot open file Readme.rtf."])
        self.assertFalse(any(w.getRoleName() == "frame" and g.has_state(w, "showing") for w in g.windows()))
        g.press(g.find(error, "push button", "OK"))
        main = self.main_window(g)
        # Then the game works, and Help is empty.
        g.press(g.find(main, "push button", "Новая игра"))
        g.wait_name(g.find(main, "label", prefix="Баланс"), "Баланс: $1000")
        self.open_from_menu(g, "Help")
        text = g.find(g.window("dialog", "Help"), "text").queryText()
        self.assertEqual(text.characterCount, 0)

    def test_exit_from_the_menu(self):
        g = self.start()
        main = self.main_window(g)
        g.press(g.find(g.find(main, "menu bar"), "menu item", "Выход"))
        self.assertEqual(g.wait_exit(), 0)

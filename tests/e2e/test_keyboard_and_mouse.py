"""The game played with the real keyboard and mouse (xdotool), read back over AT-SPI."""

import context
from harness import clock_for

CAPTIONS = ["Игра", "Помощь", "Выход"]


class KeyboardAndMouse(context.GameCase):
    def setUp(self):
        self.game = self.start()
        self.main = self.game.window("frame", 'Игра "Тарвик"')
        self.number = self.game.find(self.main, "spin button", "Число")
        self.bet = self.game.find(self.main, "spin button", "Ставка")
        self.balance = self.game.find(self.main, "label", prefix="Баланс")

    def text(self, field):
        return field.queryText().getText(0, -1)

    def focus_on(self, node):
        def where():
            focused = self.game.focused()
            return focused and f"{focused.getRoleName()} {focused.name!r}"
        try:
            self.game.wait(lambda: self.game.has_state(node, "focused"))
        except AssertionError:
            raise AssertionError(f"the focus is not on {node.name!r} but on {where()}")

    def test_typing_into_the_fields(self):
        g = self.game
        g.click(self.main)  # the window takes the keyboard
        g.keys("ctrl+n")
        g.wait_name(self.balance, "Баланс: $1000")
        g.click(self.bet)
        self.focus_on(self.bet)
        # Only what can be part of a number gets in: letters (Latin and Cyrillic), blanks and
        # Enter are refused.
        g.keys("ctrl+a")
        g.type("5x0 б0")
        g.keys("Return")
        g.wait(lambda: self.text(self.bet) == "500", what="the typed bet (is %r)" % self.text(self.bet))
        # Leaving the field puts it in range; a number too large for 32 bits too.
        g.keys("ctrl+a")
        g.type("99999999999")
        g.keys("Tab")
        g.wait(lambda: self.text(self.bet) == "1000", what="the bet pulled to the balance")
        self.assertEqual(g.value(self.bet).currentValue, 1000)
        # Text that is no number at all becomes the field's minimum when the focus leaves.
        g.click(self.number)
        self.focus_on(self.number)
        g.keys("ctrl+a", "BackSpace")
        g.type("-")
        g.keys("Tab")
        self.focus_on(self.bet)
        self.assertEqual(self.text(self.number), "2")
        # The arrow keys step within the bounds.
        g.keys("ctrl+a")
        g.type("998")
        g.keys("Up", "Up", "Up")
        g.wait(lambda: self.text(self.bet) == "1000", what="the bet stepped up to the balance")
        g.keys("Down")
        g.wait(lambda: self.text(self.bet) == "999", what="a step down")

    def test_roll_with_mouse_and_keys(self):
        g = self.game
        g.click(g.find(self.main, "push button", "Новая игра"))
        g.wait_name(self.balance, "Баланс: $1000")
        g.click(self.number)
        g.keys("ctrl+a")
        g.type("7")
        g.keys("Tab")
        g.keys("ctrl+a")
        g.type("250")
        g.set_clock(clock_for(3, 4))
        # Tab to the roll button; Enter presses it.
        g.keys("Tab")
        self.focus_on(g.find(self.main, "push button", "Бросить кости"))
        g.keys("Return")
        g.wait_name(self.balance, "Баланс: 1750")
        # The message area and the balance are reached with Tab and read where the focus is.
        message = g.find(self.main, "label", prefix="Сообщение")
        g.keys("Tab", "Tab", "Tab")
        self.focus_on(message)
        self.assertEqual(g.focused().name, "Сообщение: Выпало число 7, Ваш выигрыш составил $1000\n"
                         "Загадайте число от 2 до 12, и сделайте ставку.")

    def test_standard_keys_and_unchanged_captions(self):
        g = self.game
        menu_bar = g.find(self.main, "menu bar")
        captions = lambda: [item.name for item in g.all(menu_bar, "menu item")]  # noqa: E731
        before = captions()
        self.assertEqual(before, ["Игра", "Помощь", "Help", "About...", "Выход"])
        g.click(self.main)
        g.keys("F1")
        help_window = g.window("dialog", "Help")
        text = g.find(help_window, "text")
        self.assertIn("2", text.queryText().getText(0, 200))
        self.assertTrue(g.has_state(text, "focused"))
        g.keys("Escape")
        g.no_window("dialog", "Help")
        self.assertEqual(captions(), before)
        # Without a window manager nobody hands the keyboard back to the main window: a click does.
        g.click(self.main)
        g.keys("ctrl+q")
        self.assertEqual(g.wait_exit(), 0)

"""A whole game played the way a screen-reader user plays it: only AT-SPI, no keys or clicks."""

import context
from harness import Listener, clock_for

PROMPT = "Загадайте число от 2 до 12, и сделайте ставку."
RUINED = "Вы проигрались в пух и прах, игра закончена."


class ScreenReaderGame(context.GameCase):
    def setUp(self):
        self.game = self.start()
        g = self.game
        self.main = g.window("frame", 'Игра "Тарвик"')
        self.balance = g.find(self.main, "label", prefix="Баланс")
        self.message = g.find(self.main, "label", prefix="Сообщение")
        self.number = g.find(self.main, "spin button", "Число")
        self.bet = g.find(self.main, "spin button", "Ставка")
        self.roll = g.find(self.main, "push button", "Бросить кости")
        self.new_game = g.find(self.main, "push button", "Новая игра")
        self.dice = [g.find(self.main, "image", prefix="Левый кубик"), g.find(self.main, "image", prefix="Правый кубик")]

    def playing_controls_enabled(self):
        return [self.game.has_state(control, "enabled") for control in (self.roll, self.number, self.bet)]

    def roll_dice(self, number, bet, dice):
        g = self.game
        g.set_value(self.number, number)
        g.set_value(self.bet, bet)
        self.assertEqual(self.number.queryText().getText(0, -1), str(number))
        self.assertEqual(self.bet.queryText().getText(0, -1), str(bet))
        g.set_clock(clock_for(*dice))
        g.press(self.roll)

    def expect_roll(self, balance, total, payout, dice, last_line=PROMPT):
        g = self.game
        g.wait_name(self.balance, f"Баланс: {balance}")
        self.assertEqual(self.message.name, f"Сообщение: Выпало число {total}, Ваш выигрыш составил ${payout}\n{last_line}")
        self.assertEqual([die.name for die in self.dice], [f"Левый кубик: {dice[0]}", f"Правый кубик: {dice[1]}"])
        self.assertEqual(g.value(self.bet).maximumValue, balance)

    def test_whole_game(self):
        g = self.game
        # Before the first game: nothing to play with but "Новая игра" and the menu.
        self.assertEqual((self.balance.name, self.message.name), ("Баланс", "Сообщение"))
        self.assertEqual(self.playing_controls_enabled(), [False, False, False])
        self.assertTrue(g.has_state(self.new_game, "enabled"))
        self.assertEqual([die.name for die in self.dice], ["Левый кубик", "Правый кубик"])
        number = g.value(self.number)
        self.assertEqual((number.currentValue, number.minimumValue, number.maximumValue), (2, 2, 12))

        heard = Listener(g, "object:property-change:accessible-name")
        self.addCleanup(heard.close)
        # "Игра" on the menu bar is a command of its own: a new game.
        menu_bar = g.find(self.main, "menu bar")
        g.press(g.find(menu_bar, "menu item", "Игра"), "Press")
        g.wait_name(self.balance, "Баланс: $1000")
        self.assertEqual(self.message.name, "Сообщение: " + PROMPT)
        self.assertEqual(self.playing_controls_enabled(), [True, True, True])
        bet = g.value(self.bet)
        self.assertEqual((bet.minimumValue, bet.maximumValue), (1, 1000))

        # An exact hit pays four times the bet.
        self.roll_dice(8, 100, (4, 4))
        self.expect_roll(1300, 8, 400, (4, 4))
        # A sum on the same side of 7 gives the bet back.
        self.roll_dice(8, 100, (6, 3))
        g.wait(lambda: "Выпало число 9" in self.message.name, what="the second roll")
        self.expect_roll(1300, 9, 100, (6, 3))
        # Anything else loses it.
        self.roll_dice(8, 700, (1, 2))
        g.wait(lambda: "Выпало число 3" in self.message.name, what="the third roll")
        self.expect_roll(600, 3, 0, (1, 2))
        # The bet of 700 is still in the field, above the balance now: refused with a notice.
        g.press(self.roll)
        notice = g.window("alert", "Tarvik")
        self.assertEqual([label.name for label in g.all(notice, "label") if label.name],
                         ["У вас нет столько денег, измените ставку!"])
        g.press(g.find(notice, "push button", "OK"))
        g.no_window("alert", "Tarvik")
        self.assertEqual(self.balance.name, "Баланс: 600")
        self.assertEqual(self.bet.queryText().getText(0, -1), "700")
        # Everything on one roll, and lost: the game is over.
        self.roll_dice(8, 600, (1, 1))
        g.wait_name(self.balance, "Баланс: 0")
        self.expect_roll(0, 2, 0, (1, 1), RUINED)
        self.assertEqual(self.playing_controls_enabled(), [False, False, False])
        self.assertEqual(g.value(self.bet).maximumValue, 0)

        # The screen reader heard every change of the balance and of the message.
        for name in ("Баланс: $1000", "Баланс: 1300", "Баланс: 600", "Баланс: 0",
                     f"Сообщение: Выпало число 2, Ваш выигрыш составил $0\n{RUINED}"):
            self.assertIn(name, [spoken for _, spoken in heard.heard])

        # "Новая игра" starts again.
        g.press(self.new_game)
        g.wait_name(self.balance, "Баланс: $1000")
        self.assertEqual(self.playing_controls_enabled(), [True, True, True])

    def test_fields_are_spin_buttons(self):
        g = self.game
        g.press(self.new_game)
        g.wait(lambda: g.has_state(self.number, "enabled"), what="the fields to be enabled")
        for field, inside, above, bounds in ((self.number, 7, 40, (2, 12)), (self.bet, 250, 5000, (1, 1000))):
            value = g.value(field)
            self.assertEqual((value.minimumValue, value.maximumValue, value.minimumIncrement), (*bounds, 1))
            g.set_value(field, inside)
            self.assertEqual((value.currentValue, field.queryText().getText(0, -1)), (inside, str(inside)))
            g.set_value(field, above)
            self.assertEqual(value.currentValue, bounds[1])
            g.press(field, "Decrease")
            g.wait(lambda: value.currentValue == bounds[1] - 1, what="a step down")
            g.press(field, "Increase")
            g.wait(lambda: value.currentValue == bounds[1], what="a step up")
            # Text offered through the screen reader passes the same filter as typed keys.
            field.queryEditableText().setTextContents("1 000")
            self.assertEqual(field.queryText().getText(0, -1), str(bounds[1]))

"""The game heard through GNOME Orca itself: what it speaks after a roll (the dice, the message and the
balance), a refusal and the end of a game.

Orca listens to the program over the accessibility bus and its speech goes to a silent output; the
cases read what it said from its own log. The player rolls with Enter, Space and a click and never
moves the focus to hear the result."""

import unittest

import context
import screen_reader
from harness import clock_for

TITLE = 'Игра "Тарвик"'
PROMPT = "Загадайте число от 2 до 12, и сделайте ставку."
RUINED = "Вы проигрались в пух и прах, игра закончена."
NO_MONEY = "У вас нет столько денег, измените ставку!"


class HeardThroughOrca(context.GameCase):
    @classmethod
    def setUpClass(cls):
        reason = screen_reader.missing()
        if reason:
            raise unittest.SkipTest(f"Orca cannot run: {reason} (run scripts/deps.sh e2e)")
        try:
            cls.reader = screen_reader.ScreenReader(context.session)
        except screen_reader.NotStarted as error:
            raise unittest.SkipTest(f"Orca did not start: {error}")

    @classmethod
    def tearDownClass(cls):
        cls.reader.close()

    def setUp(self):
        self.game = self.start()
        g = self.game
        self.main = g.window("frame", TITLE)
        g.focus_window(TITLE)
        self.roll = g.find(self.main, "push button", "Бросить кости")
        self.bet = g.find(self.main, "spin button", "Ставка")
        self.balance = g.find(self.main, "label", prefix="Баланс")

    def heard_after(self, act, *expected, what):
        """Does `act` and waits until Orca has said every text of `expected`, each within one utterance."""
        mark = self.reader.mark()
        act()
        self.reader.wait_said(lambda said: all(any(text in utterance for utterance in said) for text in expected),
                              what=what, since=mark)

    def roll_heard(self, act, dice, total, payout, last_line, balance, how):
        """Rolls with `act` at a clock that draws `dice`; Orca must speak the dice, the message and the
        balance after it."""
        self.game.set_clock(clock_for(*dice))
        self.heard_after(act, f"Левый кубик: {dice[0]}", f"Правый кубик: {dice[1]}",
                         f"Выпало число {total}, Ваш выигрыш составил ${payout}\n{last_line}\nБаланс: {balance}",
                         what=f"the roll by {how} to be spoken")

    def test_rolls_refusal_and_ruin_are_spoken_where_the_focus_stays(self):
        g = self.game
        self.heard_after(lambda: g.click(g.find(self.main, "push button", "Новая игра")), "Новая игра",
                         what="the new-game button under the focus")
        g.wait_name(self.balance, "Баланс: $1000")
        self.heard_after(lambda: g.keys("shift+Tab"), "Бросить кости", what="the roll button under the focus")
        # Number 2 and bet 1: a sum below 7 gives the bet back. The same roll twice is heard twice.
        for key, how in (("Return", "Enter"), ("space", "Space")):
            self.roll_heard(lambda: g.keys(key), (3, 3), 6, 1, PROMPT, 1000, how)
            self.assertTrue(g.has_state(self.roll, "focused"), "the focus left the roll button")
        g.set_value(self.bet, 600)
        self.roll_heard(lambda: g.click(self.roll), (4, 4), 8, 0, PROMPT, 400, "a click")
        g.wait_name(self.balance, "Баланс: 400")
        # The bet of 600 is above the balance now: refused with a notice box, whose text is spoken.
        mark = self.reader.mark()
        g.keys("Return")
        g.window("alert", "Tarvik")
        g.focus_window("Tarvik")
        self.reader.wait_said(lambda said: any(NO_MONEY in utterance for utterance in said),
                              what="the refusal notice to be spoken", since=mark)
        g.keys("Return")
        g.no_window("alert", "Tarvik")
        g.focus_window(TITLE)
        # Everything lost: the ruin line is spoken too.
        g.set_value(self.bet, 400)
        self.roll_heard(lambda: g.keys("Return"), (4, 4), 8, 0, RUINED, 0, "Enter, to the end of the game")

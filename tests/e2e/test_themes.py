"""The game under desktop themes that bring colours and fonts of their own: a dark theme and a
high-contrast one leave every text of the About window readable, as the screen shows it, and a theme's
large font pushes no control of the main window off it."""

import collections
import unittest

import context
import desktops

MAIN_TITLE = 'Игра "Тарвик"'
# WCAG's least contrast for text, and for large text (from 24 pixels, or from 18.7 pixels bold).
NORMAL_TEXT, LARGE_TEXT = 4.5, 3.0
LARGE_TEXTS = {"Тарвик"}  # the game's name, bold at 27 pixels


def luminance(rgb):
    """WCAG's relative luminance of an sRGB colour."""
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(channel) for channel in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(first, second):
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def shown_contrast(pixels):
    """The contrast of a text as the screen shows it: its background is the commonest colour under it,
    its colour the one that stands out most from that (the edges of letters are blended)."""
    colours = [tuple(pixels[i:i + 3]) for i in range(0, len(pixels), 3)]
    background = collections.Counter(colours).most_common(1)[0][0]
    text = max(set(colours), key=lambda colour: contrast(colour, background))
    return contrast(text, background), text, background


class ThemeCase(context.GameCase):
    def start_themed(self, platform_theme, environment):
        reason = desktops.theme_missing(platform_theme)
        if reason:
            self.skipTest(f"{reason} (run scripts/deps.sh e2e)")
        game = self.start(environment=environment)
        return game, game.window("frame", MAIN_TITLE)

    def extents(self, game, node):
        return node.queryComponent().getExtents(game.pyatspi.DESKTOP_COORDS)


class ReadableUnderAnyTheme(ThemeCase):
    def assert_about_readable(self, platform_theme, environment):
        g, main = self.start_themed(platform_theme, environment)
        help_menu = g.find(g.find(main, "menu bar"), "menu item", "Помощь")
        g.press(g.find(help_menu, "menu item", "About..."))
        about = g.window("dialog", "About")
        texts = [node for role in ("label", "link", "push button") for node in g.all(about, role) if node.name]
        self.assertGreaterEqual(len(texts), 6)
        for node in texts:
            shown, text, background = shown_contrast(g.screen_pixels(*self.extents(g, node)))
            least = LARGE_TEXT if node.name in LARGE_TEXTS else NORMAL_TEXT
            self.assertGreaterEqual(shown, least, f"{node.name!r}: {text} on {background}, {shown:.1f} : 1")

    def test_about_under_a_dark_theme(self):
        self.assert_about_readable("gtk3", desktops.dark_theme())

    def test_about_under_a_high_contrast_theme(self):
        self.assert_about_readable("qt6ct", desktops.qt6ct_theme(context.session.folder, high_contrast=True))


class LargeThemeFonts(ThemeCase):
    def test_controls_stay_on_the_table(self):
        for points in (14, 18):
            with self.subTest(points=points):
                g, main = self.start_themed("qt6ct", desktops.qt6ct_theme(context.session.folder, point_size=points))
                left, top, width, height = self.extents(g, main)
                message = g.find(main, "label", prefix="Сообщение")
                controls = [node for role in ("push button", "spin button") for node in g.all(main, role)]
                self.assertEqual(len(controls), 4)
                for node in controls + [message, g.find(main, "label", prefix="Баланс")]:
                    x, y, w, h = self.extents(g, node)
                    self.assertTrue(left <= x and top <= y and x + w <= left + width and y + h <= top + height,
                                    f"{node.name!r} at {x},{y} of {w}x{h} leaves the window at {left},{top} "
                                    f"of {width}x{height}")
                # The message area keeps to the bottom edge: under it, nothing of the controls above.
                message_top = self.extents(g, message)[1]
                for node in controls:
                    _, y, _, h = self.extents(g, node)
                    self.assertLessEqual(y + h, message_top, f"the message area covers {node.name!r}")
                g.stop()

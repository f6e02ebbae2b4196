"""What the runner hands the test cases: the program, the shipped help file, the resources folder
beside it and the session."""

import os
import shutil
import tempfile
import unittest

import harness

program = None
readme = None
resources = None
session = None


class GameCase(unittest.TestCase):
    """A case that starts the program afresh, by default beside the shipped help file."""

    with_help_file = True

    def start(self, clock_ms=0, with_help_file=None, display=None, environment=None):
        folder = tempfile.mkdtemp(prefix="cwd-", dir=session.folder)
        if self.with_help_file if with_help_file is None else with_help_file:
            shutil.copy(readme, os.path.join(folder, "Readme.rtf"))
        game = harness.Game(session, program, folder, clock_ms, display, environment)
        self.addCleanup(game.stop)
        return game

"""GNOME Orca in the suite's session, speaking through speech-dispatcher's silent dummy output.

What Orca says is read from its own debug log (the SPEECH OUTPUT lines), written line by line by
orca_launcher.py. Orca runs in a home of its own with settings in memory, so no desktop setting
leaks in, and is started only for the cases that listen to it.
"""

import importlib.util
import os
import re
import shutil
import subprocess
import tempfile
import time

LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_launcher.py")
# A log record starts with Orca's time stamp; the lines of a text with line breaks follow it indented.
RECORD = re.compile(r"^\d\d:\d\d:\d\d\.\d{6} - ", re.MULTILINE)
# The text in quotes, then the voice: its name when it is not the default one, and its settings.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s*(?:\{.*\}|None)?\s*$", re.DOTALL)
CONTINUATION = "\n" + " " * 18


class NotStarted(Exception):
    """Orca is installed but did not start here; the message says what it wrote."""


def missing():
    """Why Orca cannot run here, or None (scripts/deps.sh e2e installs what it needs)."""
    for tool in ("/usr/bin/orca", "speech-dispatcher"):
        if shutil.which(tool) is None:
            return f"{tool} is not installed"
    for module in ("orca", "speechd"):
        if importlib.util.find_spec(module) is None:
            return f"the Python module {module} is not installed"
    return None


def utterances(log_text):
    """What Orca spoke, in order, from its debug log."""
    spoken = []
    for record in RECORD.split(log_text):
        match = SPOKEN.match(record.replace(CONTINUATION, "\n"))
        if match:
            spoken.append(match.group(1))
    return spoken


class ScreenReader:
    def __init__(self, session, timeout=20.0):
        self.folder = tempfile.mkdtemp(prefix="orca-", dir=session.folder)
        self.log_path = os.path.join(self.folder, "orca.log")
        home = os.path.join(self.folder, "home")
        speech_config = os.path.join(self.folder, "speechd")
        prefs = os.path.join(self.folder, "prefs")
        for folder in (home, speech_config, prefs):
            os.mkdir(folder)
        with open(os.path.join(speech_config, "speechd.conf"), "w") as conf:
            conf.write('AddModule "dummy" "sd_dummy" "dummy.conf"\nDefaultModule dummy\n'
                       'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n')
        env = {
            "PATH": "/usr/bin:/bin",
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "GSETTINGS_BACKEND": "memory",
            "LANG": "C.UTF-8",
            "DISPLAY": os.environ["DISPLAY"],
            "XDG_RUNTIME_DIR": os.environ["XDG_RUNTIME_DIR"],
            "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
        }
        self.output = open(os.path.join(self.folder, "output"), "w")
        self.processes = [
            subprocess.Popen(["speech-dispatcher", "-s", "-t", "0", "-C", speech_config], env=env,
                             stdin=subprocess.DEVNULL, stdout=self.output, stderr=subprocess.STDOUT)]
        self.processes.append(
            subprocess.Popen(["/usr/bin/python3", LAUNCHER, self.log_path, "-u", prefs, "-d", "braille"], env=env,
                             stdin=subprocess.DEVNULL, stdout=self.output, stderr=subprocess.STDOUT))
        try:
            self.wait_said(lambda said: "Screen reader on." in said, timeout, what="Orca to start")
        except AssertionError as error:
            self.close()
            with open(os.path.join(self.folder, "output"), errors="replace") as output:
                raise NotStarted(f"{error}; its output ends: {output.read()[-500:]!r}") from None

    def spoken(self):
        """Everything Orca has said so far, one utterance an item."""
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as log:
                return utterances(log.read())
        except FileNotFoundError:
            return []

    def mark(self):
        """A place in what Orca said, to look only at what it says afterwards."""
        return len(self.spoken())

    def said_since(self, mark):
        return self.spoken()[mark:]

    def wait_said(self, condition, timeout=10.0, what="Orca to say something", since=0):
        """Waits until `condition` holds for the list of what Orca has said since `since`."""
        deadline = time.monotonic() + timeout
        while True:
            said = self.said_since(since)
            if condition(said):
                return said
            if any(process.poll() is not None for process in self.processes):
                raise AssertionError(f"Orca or its speech server ended while waiting for {what}; said {said}")
            if time.monotonic() > deadline:
                raise AssertionError(f"waited {timeout} s for {what}; Orca said {said}")
            time.sleep(0.1)

    def close(self):
        # Orca waits in its main loop and does not act on SIGTERM or SIGINT for seconds; it keeps
        # nothing worth a clean end here (its settings are in a temporary folder), so it is killed.
        speech_server, orca = self.processes
        orca.kill()
        orca.wait()
        speech_server.terminate()
        try:
            speech_server.wait(5)
        except subprocess.TimeoutExpired:
            speech_server.kill()
            speech_server.wait()
        self.output.close()

"""Start-up of the Windows build under Wine: the time from starting a program to its main window
being mapped, for Tarvik.exe and for a bare Qt main window built the same way (static Qt, MinGW),
in alternating rounds on one virtual display. A benchmark: it measures and prints.

    python3 startup_bench.py TARVIK_EXE BARE_EXE HELP_FOLDER PREFIX [ROUNDS]
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from wine_session import WineSession, WineGame  # noqa: E402


def time_to_window(session, program, folder):
    started = time.monotonic()
    process = subprocess.Popen(["wine", program], cwd=folder, env=session.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    while not session.windows_named(WineGame.TITLE):
        if time.monotonic() - started > 60:
            raise AssertionError(f"{program} showed no window")
        time.sleep(0.01)
    elapsed = time.monotonic() - started
    process.terminate()
    process.wait(10)
    session.wait_no_window(WineGame.TITLE)
    return elapsed


def main():
    tarvik, bare, folder, prefix = sys.argv[1:5]
    rounds = int(sys.argv[5]) if len(sys.argv) > 5 else 10
    session = WineSession(prefix)
    # A server that stays between the runs, as in a running session. Started in the background: a
    # server that nothing yet uses does not leave its starter.
    server = subprocess.Popen(["wineserver", "-p", "-f"], env=session.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        time_to_window(session, bare, folder)  # the first run of each fills the file cache
        time_to_window(session, tarvik, folder)
        ours, anchor, ratios = [], [], []
        for round_number in range(rounds):
            order = [(tarvik, ours), (bare, anchor)]
            if round_number % 2:
                order.reverse()
            for program, times in order:
                times.append(time_to_window(session, program, folder))
            ratios.append(ours[-1] / anchor[-1])
        print(f"Tarvik.exe under Wine, to its main window: median {statistics.median(ours):.3f} s "
              f"(min {min(ours):.3f}, max {max(ours):.3f})")
        print(f"bare Qt main window, the same way:          median {statistics.median(anchor):.3f} s "
              f"(min {min(anchor):.3f}, max {max(anchor):.3f})")
        print(f"ratio of medians {statistics.median(ours) / statistics.median(anchor):.2f}, "
              f"median of the rounds' ratios {statistics.median(ratios):.2f} ({rounds} rounds)")
    finally:
        session.run(["wineserver", "-k"], check=False)
        server.wait(10)
        session.close()


if __name__ == "__main__":
    main()

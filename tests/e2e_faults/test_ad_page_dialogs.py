#!/usr/bin/python3
"""The advertisement page asks, three times a second, for printing, alert,
confirm, prompt, a file chooser, a colour chooser, notifications, the
position and the camera. No window opens over the game, the strip keeps
showing the page, confirm and prompt come back dismissed, nothing is
granted, the game answers the pointer, and SIGTERM ends the program within
a second."""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import session as s  # noqa: E402
from ad_panel_looks import panel_shown  # noqa: E402
from game_screen import AWAY, FILL_HIGHLIGHT, FILL_NORMAL, NEW_GAME, NEW_GAME_FILL_POINT, wait_for_fill  # noqa: E402
from hostile_ad_server import start_with, stderr_lines  # noqa: E402
from session import check, log, wait_until  # noqa: E402

WATCH = 4.0


def visible_windows(session):
    out = subprocess.run(["xdotool", "search", "--maxdepth", "1", "--onlyvisible", "--name", ""],
                         env=session.xenv, capture_output=True, text=True, timeout=10)
    return out.stdout.split()


def scenario(session):
    server, browser, program = start_with(session, "dialogs")
    try:
        windows = visible_windows(session)
        wait_until(lambda: panel_shown(session), 10, "the panel with its page")
        wait_until(lambda: len(server.reports) >= 6, 10, "the page's dialogs to be answered")
        end = time.monotonic() + WATCH
        while time.monotonic() < end:
            check(panel_shown(session), "the strip stopped showing the page (a dialog drawn in it?)")
            check(visible_windows(session) == windows, "a window opened over the game")
            time.sleep(0.2)
        # The menu still answers the pointer.
        session.move_to(*NEW_GAME)
        wait_for_fill(session, NEW_GAME_FILL_POINT, FILL_HIGHLIGHT, "New game highlighted under the pointer")
        session.move_to(*AWAY)
        wait_for_fill(session, NEW_GAME_FILL_POINT, FILL_NORMAL, "New game back to normal")

        answers = {}
        for what, value in server.reports:
            answers.setdefault(what, set()).add(value)
        log(f"the page's calls returned {answers}")
        check(answers.get("confirm") == {"false"}, f"confirm returned {answers.get('confirm')}")
        check(answers.get("prompt") == {"null"}, f"prompt returned {answers.get('prompt')}")
        granted = [what for what, values in answers.items() if values & {"granted", "default"}]
        check(not granted, f"granted to the page: {granted}")
        check(browser.opened() == [], f"the browser got {browser.opened()}")
        refused = stderr_lines(program, "web view: refused")
        elapsed = time.monotonic() - program.started
        log(f"{len(refused)} lines of refusals in {elapsed:.1f} s, e.g. {refused[:3]}")
        check(refused and len(refused) <= elapsed + 1, f"{len(refused)} lines of refusals in {elapsed:.1f} s")

        # SIGTERM while the page goes on asking.
        sent = time.monotonic()
        program.process.send_signal(signal.SIGTERM)
        code = program.process.wait(10)
        took = time.monotonic() - sent
        log(f"the program ended {took:.3f} s after SIGTERM, status {code}")
        check(code == 0, f"the program ended with status {code}")
        check(took < 1.0, f"the program took {took:.2f} s to end after SIGTERM")
    finally:
        server.stop()


if __name__ == "__main__":
    s.run("ad_page_dialogs", scenario)

#!/usr/bin/python3
"""The advertisement page takes the strip to about:blank, three ways: a
script sets location.href, a meta refresh, and a frame of the page sets
top.location. Each time the strip still shows the advertisement page 3 s
later, nothing goes to the browser and stderr says nothing about a page
that did not load."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import session as s  # noqa: E402
from ad_panel_looks import panel_shown  # noqa: E402
from hostile_ad_server import start_with, stderr_lines  # noqa: E402
from session import check, log, wait_until  # noqa: E402

LEAVES_AFTER = 1.0  # s after its load, the page goes for about:blank
WATCH = LEAVES_AFTER + 3.0


def scenario(session):
    for mode in ("blank-script", "blank-meta", "blank-top"):
        server, browser, program = start_with(session, mode)
        try:
            wait_until(lambda: panel_shown(session), 10, f"{mode}: the panel with its page")
            end = time.monotonic() + WATCH
            while time.monotonic() < end:
                check(panel_shown(session), f"{mode}: the strip stopped showing the advertisement page")
                time.sleep(0.1)
            check(browser.opened() == [], f"{mode}: the browser got {browser.opened()}")
            failed = stderr_lines(program, "did not load")
            check(failed == [], f"{mode}: stderr says {failed}")
            log(f"{mode}: asked for {server.requests}; stderr: {program.stderr_text().splitlines()}")
            check(program.stop() == 0, f"{mode}: the program did not end cleanly")
        finally:
            server.stop()


if __name__ == "__main__":
    s.run("ad_page_to_blank", scenario)

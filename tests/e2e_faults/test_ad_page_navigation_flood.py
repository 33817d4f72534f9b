#!/usr/bin/python3
"""The advertisement page floods the way out. A page that moves itself
elsewhere every 20 ms launches the browser not once without a tap, says so
on stderr at most once a second, and one tap on its link launches the
browser once, with that link. A button whose one tap calls window.open
2000 times launches the browser once. The strip keeps its page, and the
program ends cleanly."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import session as s  # noqa: E402
from ad_panel_looks import panel_shown  # noqa: E402
from hostile_ad_server import ELSEWHERE, LINK, LINK_URL, POPUP_BUTTON, POPUP_URL, start_with, stderr_lines  # noqa: E402
from session import check, log, wait_until  # noqa: E402

WATCH = 3.0


def one_launch(browser, what, earlier=0):
    wait_until(lambda: browser.opened()[earlier:], 5, f"{what}: the browser to be launched")
    time.sleep(1.5)  # any further launch would come meanwhile
    opened = browser.opened()[earlier:]
    check(len(opened) == 1, f"{what}: the browser was launched {len(opened)} times: {opened[:5]}")
    return opened[0]


def looping(session):
    server, browser, program = start_with(session, "loop")
    try:
        wait_until(lambda: panel_shown(session), 10, "loop: the panel with its page")
        session.move_to(500, 200)
        end = time.monotonic() + WATCH
        while time.monotonic() < end:
            check(panel_shown(session), "loop: the strip stopped showing the advertisement page")
            time.sleep(0.1)
        tried = sum(r.startswith(ELSEWHERE) for r in server.requests)
        dropped = stderr_lines(program, "not opening")
        elapsed = time.monotonic() - program.started
        log(f"loop: the page went elsewhere {tried} times; stderr: {len(dropped)} lines in {elapsed:.1f} s")
        check(tried >= 20, f"loop: the page went elsewhere only {tried} times")
        check(browser.opened() == [], f"loop: the browser got {browser.opened()[:5]} without a tap")
        check(1 <= len(dropped) <= elapsed + 1, f"loop: {len(dropped)} lines in {elapsed:.1f} s")

        session.click_at(*LINK)
        url = one_launch(browser, "loop, a tap on the link")
        check(url == LINK_URL, f"loop: the tap on the link launched {url}")
        check(panel_shown(session), "loop: the strip stopped showing the page after the tap")
        check(program.stop() == 0, "loop: the program did not end cleanly")
    finally:
        server.stop()


def popups(session):
    server, browser, program = start_with(session, "popups")
    try:
        earlier = len(browser.opened())  # the loop's, in the same session
        wait_until(lambda: panel_shown(session), 10, "popups: the panel with its page")
        time.sleep(1.5)
        check(browser.opened()[earlier:] == [], f"popups: the browser got {browser.opened()[earlier:]} without a tap")
        session.click_at(*POPUP_BUTTON)
        url = one_launch(browser, "popups, one tap", earlier)
        check(url.startswith(POPUP_URL), f"popups: the tap launched {url}")
        check(panel_shown(session), "popups: the strip stopped showing the page")
        check(program.stop() == 0, "popups: the program did not end cleanly")
    finally:
        server.stop()


def scenario(session):
    looping(session)
    popups(session)


if __name__ == "__main__":
    s.run("ad_page_navigation_flood", scenario)

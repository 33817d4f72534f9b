#!/usr/bin/python3
"""A child presses a link on the advertisement strip and lifts the finger
only later: a press held 1.5 s, then one held 4 s, each opens its link in
the system browser exactly once, and the strip keeps its page.
The page comes from a loopback proxy; the browser is a stand-in."""

import time

import ad_fixtures as ad
import session as s
from ad_panel_looks import panel_shown
from game_screen import wait_for_menu
from session import check, log, wait_until


def slow_press(session, point, seconds):
    """Presses at `point`, lifts `seconds` later (or later still on a busy
    machine); returns how long it was held."""
    session.move_to(*point)
    session.xdotool("mousedown", 1)
    pressed = time.monotonic()
    time.sleep(seconds)
    session.xdotool("mouseup", 1)
    return time.monotonic() - pressed


def scenario(session):
    proxy = ad.AdProxy()
    try:
        ad.use_proxy(proxy.port)
        browser = ad.FakeBrowser(session)
        program = session.start_program()
        wait_for_menu(session)
        wait_until(lambda: panel_shown(session), 15, "the strip with its page")
        for seconds in (1.5, 4.0):
            before = len(browser.opened())
            held = slow_press(session, ad.LINK, seconds)
            log(f"the link held down for {held:.2f} s")
            wait_until(lambda: len(browser.opened()) > before, 10, f"the browser after a press of {held:.2f} s")
            time.sleep(1.5)  # a second launch would come meanwhile
            opened = browser.opened()[before:]
            check(opened == [ad.LINK_URL], f"a press of {held:.2f} s gave the browser {opened}, not [{ad.LINK_URL}]")
            check(panel_shown(session), f"the strip lost its page after a press of {held:.2f} s")
        refused = [line for line in program.stderr_text().splitlines() if "not opening" in line]
        check(refused == [], f"stderr: {refused}")
        check(program.stop() == 0, "the program did not end cleanly")
    finally:
        proxy.stop()


if __name__ == "__main__":
    s.run("ad_slow_press", scenario)

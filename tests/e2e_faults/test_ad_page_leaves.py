#!/usr/bin/python3
"""The advertisement page tries to take the web view elsewhere: the server
redirects the page's own address, or the page, once shown, moves itself
away a second later. The strip never shows anything but the advertisement
page: after a redirect the panel stays hidden; a page that moves away stays
in the strip. No tap asked for either location, so neither goes to the
system browser; stderr says so. The game plays on."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import ad_fixtures as ad  # noqa: E402
import session as s  # noqa: E402
from ad_panel_looks import panel_hidden, panel_shown  # noqa: E402
from fault_looks import stage_share, strip_edge_intact  # noqa: E402
from faulty_ad_server import ELSEWHERE_URL, FAIL_COLOUR, FaultyAdServer  # noqa: E402
from game_screen import Looks, Squares, open_game_screen, tap_back, wait_for_menu  # noqa: E402
from session import check, log, wait_until  # noqa: E402


def elsewhere_never_shows(session, what):
    check(stage_share(session, FAIL_COLOUR) == 0, f"{what}: the page from elsewhere showed on the stage")


def play_a_level(session):
    squares = Squares(session)
    looks = Looks(session)
    open_game_screen(session, squares, looks)
    tap_back(squares, squares.follow_showing(3, first_within=3.2))


def redirected(session):
    server = FaultyAdServer("redirect")
    try:
        ad.use_proxy(server.port)
        browser = ad.FakeBrowser(session)
        program = session.start_program()
        wait_for_menu(session)
        wait_until(lambda: server.requests, 10, "redirect: the advertisement page to be asked for")
        end = time.monotonic() + 4
        while time.monotonic() < end:
            check(panel_hidden(session), "redirect: the panel showed")
            elsewhere_never_shows(session, "redirect")
            time.sleep(0.1)
        play_a_level(session)
        check(panel_hidden(session), "redirect: the panel showed during the game")
        elsewhere_never_shows(session, "redirect, after a level")
        log(f"redirect: asked for {server.requests}; the browser got {browser.opened()}")
        check(browser.opened() == [], f"redirect: the browser got {browser.opened()}")
        check(program.stop() == 0, "redirect: the program did not end cleanly")
    finally:
        server.stop()


def moved_away(session):
    server = FaultyAdServer("moves-away")
    try:
        ad.use_proxy(server.port)
        browser = ad.FakeBrowser(session)
        earlier = len(browser.opened())  # the redirect's, in the same session
        program = session.start_program()
        wait_for_menu(session)
        wait_until(lambda: panel_shown(session), 10, "moves-away: the panel with its page")
        shown = time.monotonic()
        # The page moves itself a second after loading; watch well past it.
        while time.monotonic() < shown + 4:
            check(panel_shown(session), "moves-away: the strip stopped showing the advertisement page")
            elsewhere_never_shows(session, "moves-away")
            time.sleep(0.1)
        dropped = [line for line in program.stderr_text().splitlines() if "not opening" in line]
        check(len(dropped) == 1 and ELSEWHERE_URL in dropped[0], f"moves-away: stderr says {dropped}")
        check(browser.opened()[earlier:] == [], f"moves-away: the browser got {browser.opened()[earlier:]}")
        log(f"moves-away: asked for {server.requests}")
        # The strip stays above the stage while the game draws beneath it
        # (the bottom row of animals reaches under the strip).
        check(strip_edge_intact(session, ad.PAGE_COLOUR), "moves-away: the menu drew over the strip")
        squares = Squares(session)
        open_game_screen(session, squares, Looks(session))
        check(strip_edge_intact(session, ad.PAGE_COLOUR), "moves-away: the game screen drew over the strip")
        sequence = squares.follow_showing(3, first_within=3.2)
        check(strip_edge_intact(session, ad.PAGE_COLOUR), f"moves-away: the showing {sequence} drew over the strip")
        tap_back(squares, sequence)
        check(strip_edge_intact(session, ad.PAGE_COLOUR), "moves-away: the taps drew over the strip")
        check(panel_shown(session), "moves-away: the strip lost its page during the game")
        elsewhere_never_shows(session, "moves-away, after a level")
        check(program.stop() == 0, "moves-away: the program did not end cleanly")
    finally:
        server.stop()


def scenario(session):
    redirected(session)
    moved_away(session)


if __name__ == "__main__":
    s.run("ad_page_leaves", scenario)

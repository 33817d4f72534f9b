#!/usr/bin/python3
"""The advertisement page fails to come, four ways: the server never
answers, answers 404, answers 500, or closes the connection half-way
through the page. Each time the panel never shows (neither the failed page
nor the strip or its close button), the game plays a level as usual, also
where the strip would lie, and the program ends cleanly on SIGTERM."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import ad_fixtures as ad  # noqa: E402
import session as s  # noqa: E402
from ad_panel_looks import panel_hidden  # noqa: E402
from fault_looks import stage_share  # noqa: E402
from faulty_ad_server import FAIL_COLOUR, FaultyAdServer  # noqa: E402
from game_screen import Looks, Squares, open_game_screen, tap_back, wait_for_menu  # noqa: E402
from session import check, log, wait_until  # noqa: E402

WATCH = 4.0  # s of watching the panel after the page was asked for


def never_shown(session, what):
    check(panel_hidden(session), f"{what}: the panel showed")
    check(stage_share(session, FAIL_COLOUR) == 0, f"{what}: the failed page showed on the stage")


def scenario(session):
    for mode in ("silent", "404", "500", "cut"):
        server = FaultyAdServer(mode)
        try:
            ad.use_proxy(server.port)
            program = session.start_program()
            wait_for_menu(session)
            wait_until(lambda: server.requests, 10, f"{mode}: the advertisement page to be asked for")
            end = time.monotonic() + WATCH
            while time.monotonic() < end:
                never_shown(session, mode)
                time.sleep(0.1)

            # The game plays a level; the panel stays away meanwhile.
            squares = Squares(session)
            looks = Looks(session)
            open_game_screen(session, squares, looks)
            sequence = squares.follow_showing(3, first_within=3.2)
            tap_back(squares, sequence)
            never_shown(session, f"{mode}, after a level")
            check(program.alive(), f"{mode}: the program ended")
            code = program.stop()
            check(code == 0, f"{mode}: the program ended with status {code} on SIGTERM")
            told = [line for line in program.stderr_text().splitlines() if line.startswith("web view:")]
            log(f"{mode}: asked for {server.requests}; stderr: {told}")
            check(len(told) <= 1, f"{mode}: more than one line about the page: {told}")
        finally:
            server.stop()


if __name__ == "__main__":
    s.run("ad_page_failures", scenario)

#!/usr/bin/python3
"""No advertisement page: first the server answers it with 404, then the
network is down (the proxy is gone). The panel never appears, and the game
plays as usual, also where the strip would lie."""

import time

import ad_fixtures as ad
import session as s
from ad_panel_looks import panel_hidden
from game_screen import Looks, Squares, open_game_screen, tap_back, wait_for_menu
from session import check, log, wait_until


def scenario(session):
    proxy = ad.AdProxy(status=404)
    try:
        ad.use_proxy(proxy.port)
        program = session.start_program()
        wait_for_menu(session)
        wait_until(lambda: proxy.requests, 10, "the advertisement page to be asked for")
        time.sleep(3)
        check(panel_hidden(session), "the panel showed an error page")
        check(program.stop() == 0, "the program did not end cleanly")
    finally:
        proxy.stop()

    ad.use_proxy(ad.free_port())  # nothing listens there
    program = session.start_program()
    wait_for_menu(session)
    time.sleep(3)
    check(panel_hidden(session), "the panel showed on the menu without its page")

    squares = Squares(session)
    looks = Looks(session)
    open_game_screen(session, squares, looks)
    sequence = squares.follow_showing(3, first_within=3.2)
    check(panel_hidden(session), "the panel showed on the game screen without its page")
    starts = tap_back(squares, sequence)
    check([st.animal for st in starts] == sequence, "the animals did not answer the taps")
    time.sleep(1)
    check(panel_hidden(session), "the panel showed without its page")
    log("the game played with the panel hidden throughout")

    check(program.alive(), "the program ended")
    code = program.stop()
    check(code == 0, f"the program ended with status {code} on SIGTERM")


if __name__ == "__main__":
    s.run("ad_offline", scenario)

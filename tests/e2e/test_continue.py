#!/usr/bin/python3
"""A game saved at the start of a showing survives the Menu button and a
restart: Continue lights up and resumes it with its score and length, and
the best score shows on the menu."""

import time

import session as s
from game_screen import (AWAY, CONTINUE, CONTINUE_FILL_POINT, FILL_HIGHLIGHT, FILL_NORMAL, LONG_ANIMALS,
                         MENU_BEST_FIELD, MENU_BUTTON, MESSAGE_BOX, SCORE_FIELD, Looks, Squares, has_text,
                         open_game_screen, stall_mid_animation, tap_back, wait_for_fill, wait_for_menu)
from session import check, log, wait_until

STALL = 3.0  # s


def check_continue_lights_up(session):
    session.move_to(*CONTINUE)
    wait_for_fill(session, CONTINUE_FILL_POINT, FILL_HIGHLIGHT, "Continue highlighted with a saved game")
    session.move_to(*AWAY)
    wait_for_fill(session, CONTINUE_FILL_POINT, FILL_NORMAL, "Continue normal once the pointer left")


def scenario(session):
    # First run: a level completed, the next showing begins and saves it.
    program = session.start_program()
    squares = Squares(session)
    looks = Looks(session)
    wait_for_menu(session)
    no_best = looks.crop(MENU_BEST_FIELD)

    open_game_screen(session, squares, looks)
    tap_back(squares, squares.follow_showing(3, first_within=3.2))
    time.sleep(0.1)
    three = looks.crop(SCORE_FIELD)
    squares.wait_for_start(3.2, "the first animal of the next showing")
    store = session.store()
    check(store == {"Score": 3, "Faza": 4, "maxScore": 3},
          f"expected Score 3, Faza 4, maxScore 3 saved as the showing began, found {store}")

    # Menu in the middle of the showing: back on the menu, with the best
    # score and a live Continue.
    session.click_at(*MENU_BUTTON)
    session.move_to(*AWAY)
    wait_for_menu(session)
    best = looks.crop(MENU_BEST_FIELD)
    check(best != no_best and has_text(session, MENU_BEST_FIELD), "the menu does not show the best score")
    check_continue_lights_up(session)
    session.screenshot("menu-with-saved-game")
    code = program.stop()
    check(code == 0, f"the program ended with status {code} on SIGTERM")
    check(session.store() == store, f"the store changed after the Menu button: {session.store()}")

    # Second run on the same data directory.
    program = session.start_program()
    wait_for_menu(session)
    time.sleep(0.1)
    check(looks.crop(MENU_BEST_FIELD) == best, "after a restart the menu does not show the same best score")
    check_continue_lights_up(session)
    _, shown = open_game_screen(session, squares, looks, button=CONTINUE)
    check(looks.crop(SCORE_FIELD) == three, "Continue did not bring back the score of 3")
    session.screenshot("continued")

    # The saved length: a showing of 4, which the child taps back. The
    # program is stopped for a while (as by a machine going to sleep) right
    # after the first lion or cow of the showing, or after its last animal
    # if it has neither: it carries on where it was, the stall is not made
    # up for with a burst of ticks.
    stalled = []
    before = len(squares.starts)

    def stall(start):
        if stalled or (start.animal not in LONG_ANIMALS and len(squares.starts) - before < 4):
            return 0.0
        stalled.append(stall_mid_animation(session, squares, looks, program, start, STALL))
        return stalled[-1]

    sequence = squares.follow_showing(4, first_within=3.2, stall=stall)
    first = squares.starts[-4]
    log(f"first animal {first.first_frame - shown:.3f} s after the continued game showed")
    check(stalled, "the program was never stopped")
    check(session.store() == {"Score": 3, "Faza": 4, "maxScore": 3},
          f"the continued showing should save Score 3 and Faza 4 again, found {session.store()}")
    instructions = looks.crop(MESSAGE_BOX)
    tap_back(squares, sequence)
    time.sleep(0.1)
    check(looks.crop(MESSAGE_BOX) != instructions, "no message after the continued level")
    check(looks.crop(SCORE_FIELD) != three, "the score did not grow past 3")
    wait_until(lambda: session.store().get("maxScore") == 7, 1.0, "the best score of 7 in the store")
    session.screenshot("continued-level")
    code = program.stop()
    check(code == 0, f"the program ended with status {code} on SIGTERM")


if __name__ == "__main__":
    s.run("continue", scenario)

#!/usr/bin/python3
"""A game saved at the start of a showing survives the Menu button and a
restart: Continue lights up and resumes it with its score and length, and
the best score shows on the menu."""

import signal
import time

import session as s
from game_screen import (AWAY, CONTINUE, CONTINUE_FILL_POINT, FILL_HIGHLIGHT, FILL_NORMAL, MENU_BEST_FIELD,
                         MENU_BUTTON, MESSAGE_BOX, SCORE_FIELD, SHOW_INTERVAL, Looks, Squares, has_text, open_game_screen,
                         tap_back, wait_for_fill, wait_for_menu)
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
    # program is stopped for a while after the first animal (as by a
    # machine going to sleep): it carries on where it was, the stall is not
    # made up for with a burst of ticks.
    first = squares.wait_for_start(3.2, "the first animal of the continued showing")
    log(f"first animal {first.first_frame - shown:.3f} s after the continued game showed")
    stopped = time.monotonic()
    program.process.send_signal(signal.SIGSTOP)
    time.sleep(STALL)
    program.process.send_signal(signal.SIGCONT)
    stall = time.monotonic() - stopped
    # Replayed frame ticks would end the animation at once; carried on, it
    # still plays 0.15 s later (a cat, seen from its 7th frame, has 7 to go).
    squares.idle(0.15)
    check(first.animal in squares.changed, "the first animal's animation jumped to its end after the stall")
    second = squares.wait_for_start(SHOW_INTERVAL + 0.6, "the second animal after the stall")
    gap = second.first_frame - first.first_frame
    check(abs(gap - (SHOW_INTERVAL + stall)) < 0.2,
          f"the second animal came {gap:.2f} s after the first, not {SHOW_INTERVAL} s plus the {stall:.2f} s stall")
    sequence = squares.follow_showing(4, first_within=0, seen=(first, second))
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

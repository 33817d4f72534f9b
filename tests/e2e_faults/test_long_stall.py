#!/usr/bin/python3
"""The real clock stalls for a minute in the middle of a showing: the
program is stopped (SIGSTOP) just after a lion or a cow begins its
animation and continued 60 s later (SIGCONT), as after a machine's sleep.
The showing carries on where it was: the animation in progress plays on
rather than jumping to its end, no burst of ticks makes up for the lost
minute, the next animal comes one show-timer period after (plus the
stall), the turn is handed over after the showing and the taps are
judged."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import session as s  # noqa: E402
from game_screen import (LONG_ANIMALS, SCORE_FIELD, Looks, Squares, open_game_screen,  # noqa: E402
                         stall_mid_animation, tap_back, wait_for_menu)
from session import check  # noqa: E402

STALL = 60.0  # s


def scenario(session):
    program = session.start_program()
    squares = Squares(session)
    looks = Looks(session)
    wait_for_menu(session)
    open_game_screen(session, squares, looks)
    zero = looks.crop(SCORE_FIELD)

    # The stall comes right after the first lion or cow is seen to begin,
    # so that most of its animation is left: showings are followed and
    # tapped back until one has shown one.
    stalled = []

    def stall(start):
        if stalled or start.animal not in LONG_ANIMALS:
            return 0.0
        stalled.append(stall_mid_animation(session, squares, looks, program, start, STALL))
        return stalled[-1]

    score = 0
    for length in range(3, 8):
        # The turn is handed over after the showing, stall or not: the taps
        # are judged (each correct one plays its animal) and score.
        sequence = squares.follow_showing(length, first_within=3.2, stall=stall)
        tap_back(squares, sequence)
        score += length
        if stalled:
            break
    check(stalled, "no lion or cow in five showings")
    time.sleep(0.2)
    check(looks.crop(SCORE_FIELD) != zero, "the taps after the stall scored nothing")
    # Saved at the start of the last showing: the score before it, its length.
    check(session.store() == {"maxScore": score, "Score": score - length, "Faza": length},
          f"the store after the level: {session.store()}")
    check(program.stop() == 0, "the program did not end cleanly")


if __name__ == "__main__":
    s.run("long_stall", scenario)

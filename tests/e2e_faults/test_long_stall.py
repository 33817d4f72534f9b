#!/usr/bin/python3
"""The real clock stalls for a minute in the middle of a showing: the
program is stopped (SIGSTOP) while the second animal plays and continued
60 s later (SIGCONT), as after a machine's sleep. The showing carries on
where it was: the animation in progress plays on rather than jumping to its
end, no burst of ticks makes up for the lost minute, the third animal comes
one show-timer period after the second (plus the stall), the turn is handed
over after it and the taps are judged."""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import session as s  # noqa: E402
from game_screen import (SCORE_FIELD, SHOW_INTERVAL, TICK, Looks, Squares, open_game_screen, tap_back,  # noqa: E402
                         wait_for_menu)
from session import check, log  # noqa: E402

STALL = 60.0  # s


def scenario(session):
    program = session.start_program()
    squares = Squares(session)
    looks = Looks(session)
    wait_for_menu(session)
    open_game_screen(session, squares, looks)
    zero = looks.crop(SCORE_FIELD)

    first = squares.wait_for_start(3.2, "the first animal")
    second = squares.wait_for_start(SHOW_INTERVAL + 0.6, "the second animal")
    time.sleep(2 * TICK)  # well into the second animal's animation
    stopped = time.monotonic()
    program.process.send_signal(signal.SIGSTOP)
    time.sleep(STALL)
    program.process.send_signal(signal.SIGCONT)
    stall = time.monotonic() - stopped
    log(f"stopped {stall:.1f} s while the {second.animal} played")

    # Replayed ticks would end the animation and start the next animals at
    # once; carried on, the second animal still moves and nothing new starts.
    burst = squares.idle(0.15)
    check(not burst, f"animals started at once after the stall: {burst}")
    check(second.animal in squares.changed, f"the {second.animal}'s animation jumped to its end after the stall")
    third = squares.wait_for_start(SHOW_INTERVAL + 0.6, "the third animal after the stall")
    gap = third.first_frame - second.first_frame
    check(abs(gap - (SHOW_INTERVAL + stall)) < 0.25,
          f"the third animal came {gap:.2f} s after the second, not {SHOW_INTERVAL} s plus the {stall:.2f} s stall")

    # The turn is handed over after the third: the taps are judged (each
    # correct one plays its animal) and score.
    sequence = squares.follow_showing(3, first_within=0, seen=(first, second, third))
    tap_back(squares, sequence)
    time.sleep(0.2)
    check(looks.crop(SCORE_FIELD) != zero, "the taps after the stall scored nothing")
    check(session.store() == {"maxScore": 3, "Score": 0, "Faza": 3},
          f"the store after the level: {session.store()}")
    check(program.stop() == 0, "the program did not end cleanly")


if __name__ == "__main__":
    s.run("long_stall", scenario)

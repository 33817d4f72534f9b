#!/usr/bin/python3
"""A child's first game: New game, watch the showing, tap it back with real
clicks, reach a new level, then tap wrong. The sound card's output is
captured and every voice is checked against its animation."""

import os
import time

import session as s
from game_screen import (GAME_BEST_FIELD, MESSAGE_BOX, SCORE_FIELD, SHOW_INTERVAL, TICK, Looks, Squares, has_text,
                         open_game_screen, square_middle, tap_back, wait_for_menu)
from session import check, log, wait_until
from voice_audio import AudioClock, check_voices_with_animations

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "movie", "assets", "voices")
WRONG = {"cat": "dog", "lion": "cat", "dog": "korova", "korova": "lion"}


def scenario(session):
    program = session.start_program()
    clock = AudioClock(program.audio_file)
    squares = Squares(session, clock)
    looks = Looks(session)
    wait_for_menu(session)

    clicking, shown = open_game_screen(session, squares, looks)
    session.screenshot("game-screen")
    zero = looks.crop(SCORE_FIELD)
    no_best = looks.crop(GAME_BEST_FIELD)
    instructions = looks.crop(MESSAGE_BOX)
    check(has_text(session, SCORE_FIELD), "the score field is empty")
    check(has_text(session, GAME_BEST_FIELD), "the best-score field is empty")

    # The first animal 2.4 s after the game screen opened, which it did
    # between the start of the click and the first look that saw it; and up
    # to a frame tick more: an animation starts at the frame tick after its
    # timer tick.
    # The first frame lies between the last look without it and the first
    # with it.
    sequence = squares.follow_showing(3, first_within=3.2)
    first = squares.starts[0]
    earliest = first.seen_after - first.hidden_ticks * TICK
    latest = first.seen_by - first.hidden_ticks * TICK
    log(f"first animal {first.first_frame - clicking:.3f} s after the click began, "
        f"{first.first_frame - shown:.3f} s after the game screen showed")
    check(latest >= clicking + SHOW_INTERVAL - 0.02 and earliest <= shown + SHOW_INTERVAL + TICK + 0.02,
          f"the first animal came {earliest - shown:.3f} to {latest - shown:.3f} s after the game screen showed, "
          f"not {SHOW_INTERVAL} s")

    # Tap it back: each correct tap repeats its animal.
    tap_back(squares, sequence[:1])
    new_best = looks.crop(MESSAGE_BOX)
    check(new_best != instructions, "no message after a correct tap")
    tap_back(squares, sequence[1:])
    level_done = time.monotonic()
    time.sleep(0.1)
    new_level = looks.crop(MESSAGE_BOX)
    session.screenshot("new-level")
    check(new_level not in (instructions, new_best), "no «New level!» message after the last tap")
    points = looks.crop(SCORE_FIELD)
    check(points != zero and has_text(session, SCORE_FIELD), "the score field does not show the points")
    check(looks.crop(GAME_BEST_FIELD) != no_best, "the best score did not replace «Нет»")

    # The next showing, one animal longer, 2.4 s after the last tap; its
    # first tick has saved the game.
    showing = squares.follow_showing(4, first_within=3.2)
    gap = squares.starts[len(squares.starts) - 4].seen - level_done
    check(SHOW_INTERVAL - 0.5 < gap < SHOW_INTERVAL + 0.9,
          f"the next showing began {gap:.2f} s after the level, not about {SHOW_INTERVAL} s")
    store = session.store()
    log("store after the level:", store)
    check(store.get("Score") == 3 and store.get("Faza") == 4 and store.get("maxScore") == 3,
          f"expected Score 3, Faza 4, maxScore 3 saved at the new showing, found {store}")
    check(looks.crop(MESSAGE_BOX) == instructions, "the message box did not return to the instructions")

    # A wrong tap: the score goes back to 0 and the store says so at once.
    wrong = WRONG[showing[0]]
    session.click_at(*square_middle(wrong))
    looks.wait_for_look(SCORE_FIELD, zero, what="the score field showing 0 after a wrong tap")
    loss = looks.crop(MESSAGE_BOX)
    session.screenshot("loss")
    check(loss not in (instructions, new_best, new_level), "no «Loss» message after a wrong tap")
    wait_until(lambda: (st := session.store()).get("Score") == 0 and st.get("Faza") == 3, 1.0,
               "Score 0 and Faza 3 in the store after a wrong tap")
    check(session.store().get("maxScore") == 3, "a wrong tap changed the best score")
    check(not squares.idle(0.3), "a wrong tap set an animal moving")

    code = program.stop()
    check(code == 0, f"the program ended with status {code} on SIGTERM")
    clock.note(time.monotonic())

    log("voices against animations:")
    check_voices_with_animations(squares.starts, program.audio_file, clock, ASSETS, TICK, log, check)


if __name__ == "__main__":
    s.run("play", scenario)

#!/usr/bin/python3
"""First start: the menu, the store it sets up, the buttons under a hovering
pointer, and the stage following a resized window."""

import time

import session as s
from game_screen import (AWAY, BACKDROP, BACKDROP_POINT, CONTINUE, CONTINUE_FILL_POINT, FILL_HIGHLIGHT,
                         FILL_NORMAL, MENU_BEST_FIELD, NEW_GAME, NEW_GAME_FILL_POINT, TEXT_COLOUR, TITLE_BOX,
                         TITLE_DARK, TITLE_LIGHT, Looks, count_colour, text_pixels, wait_for_fill, wait_for_menu)
from session import check, colour_distance, log, wait_until


def scenario(session):
    program = session.start_program()
    check((program.width, program.height) == (1024, 768),
          f"client area {program.width}x{program.height}, expected 1024x768")
    wait_for_menu(session)
    time.sleep(0.2)  # let the first frames settle
    session.screenshot("menu")

    # The title in its two colours, the light copy over the dark shadow.
    x, y = session.to_screen(*TITLE_BOX[:2])
    title = session.screen.grab(x, y, TITLE_BOX[2], TITLE_BOX[3])
    light = count_colour(title, (x, y, TITLE_BOX[2], TITLE_BOX[3]), TITLE_LIGHT)
    dark = count_colour(title, (x, y, TITLE_BOX[2], TITLE_BOX[3]), TITLE_DARK)
    log(f"title pixels: light {light}, dark {dark}")
    check(light > 5000, f"too little of the title's light colour ({light} pixels)")
    check(dark > 500, f"too little of the title's dark shadow ({dark} pixels)")

    # "Нет" in the best-score field: three letters' worth of text pixels at
    # the field's left, one line high.
    x, y = session.to_screen(*MENU_BEST_FIELD[:2])
    box = (x, y, MENU_BEST_FIELD[2], MENU_BEST_FIELD[3])
    field = session.screen.grab(*box)
    ink = text_pixels(field, box, TEXT_COLOUR, tolerance=40)
    check(ink, "the best-score field is empty")
    xs = [p[0] - x for p in ink]
    ys = [p[1] - y for p in ink]
    width, height = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
    log(f"best-score text: {len(ink)} pixels in {width}x{height} from +{min(xs)},+{min(ys)}")
    check(min(xs) <= 6, "the best-score text does not start at the field's left")
    check(35 <= width <= 70 and 14 <= height <= 30,
          f"the best-score text is {width}x{height}: not the three letters of «Нет» at 28 px")
    check(len(ink) > 150, "the best-score text is too faint")

    store = session.store()
    log("store:", store)
    check(store.get("maxScore") == -1 and store.get("Score") == 0,
          f"first start should store maxScore -1 and Score 0, found {store}")

    # Hover New game: highlighted; away: normal again.
    session.move_to(*NEW_GAME)
    wait_for_fill(session, NEW_GAME_FILL_POINT, FILL_HIGHLIGHT, "New game highlighted under the pointer")
    session.screenshot("menu-hover-new-game")
    session.move_to(*AWAY)
    wait_for_fill(session, NEW_GAME_FILL_POINT, FILL_NORMAL, "New game normal once the pointer left")

    # Continue with no saved game: no highlight, and a click does nothing.
    looks = Looks(session)
    menu_look = looks.crop((0, 0, 1024, 700))
    session.move_to(*CONTINUE)
    time.sleep(0.4)
    check(colour_distance(session.stage_pixel(*CONTINUE_FILL_POINT), FILL_NORMAL) <= 2,
          "Continue highlighted although there is no saved game")
    session.click_at(*CONTINUE)
    time.sleep(0.5)
    session.move_to(*AWAY)
    time.sleep(0.2)
    check(looks.crop((0, 0, 1024, 700)) == menu_look, "a click on Continue with no saved game changed the menu")

    # A narrower window: the stage shrinks to fit, centred with bars above
    # and below, and the pointer still finds the buttons.
    session.xdotool("windowsize", "--sync", program.window, 800, 768)
    program.x, program.y, program.width, program.height = program.geometry()
    check((program.width, program.height) == (800, 768), f"window is {program.width}x{program.height}")
    scale = 800 / 1024
    bar = round((768 - 768 * scale) / 2)
    wait_until(lambda: session.screen.grab(program.x + 400, program.y + bar + 40, 1, 1)
               .pixel(program.x + 400, program.y + bar + 40) != (0, 0, 0), 2, "the scaled stage")
    session.screenshot("menu-800x768")
    top_bar = session.screen.grab(program.x, program.y, 800, bar - 1)
    check(all(p == (0, 0, 0) for p in top_bar.region(program.x, program.y, 800, bar - 1, 7)),
          "the bar above the scaled stage is not plain")
    check(colour_distance(session.stage_pixel(*BACKDROP_POINT), BACKDROP) <= 2,
          "no backdrop inside the scaled stage")
    session.move_to(*NEW_GAME)
    wait_for_fill(session, NEW_GAME_FILL_POINT, FILL_HIGHLIGHT, "New game highlighted in the scaled window")
    session.move_to(*AWAY)
    wait_for_fill(session, NEW_GAME_FILL_POINT, FILL_NORMAL, "New game normal again in the scaled window")

    code = program.stop()
    check(code == 0, f"the program ended with status {code} on SIGTERM")
    errors = program.stderr_text()
    log("program stderr:", errors.strip() or "(nothing)")


if __name__ == "__main__":
    s.run("menu", scenario)

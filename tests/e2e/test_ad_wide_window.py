#!/usr/bin/python3
"""A window far wider than the stage (4000 x 768): the stage sits in the
middle with black bars either side, and the advertisement panel's hidden
web view (x 2000 on the stage) would fall in the right bar. Nothing of the
page ever shows in the bars, loading, shown or closed, and a click in the
bar where its link would lie reaches nothing. Shown, the strip holds the
page as in any window."""

import subprocess
import time

import ad_fixtures as ad
import session as s
from ad_panel_looks import panel_hidden, panel_shown
from game_screen import wait_for_menu
from session import check, colour_distance, log, wait_until

WIDE = (4000, 768)
HIDDEN_X = 2000  # the hidden viewport's x on the stage


class WideXvfb(s.Xvfb):
    def __init__(self):
        super().__init__(4096, 1024)


def page_pixels_in_bars(session):
    p = session.program
    left, _ = session.to_screen(0, 0)
    right, _ = session.to_screen(s.STAGE_W, 0)
    image = session.screen.grab(p.x, p.y, p.width, p.height)
    count = 0
    for x0, x1 in ((p.x, left), (right, p.x + p.width)):
        for py in range(p.y, p.y + p.height, 4):
            for px in range(x0, x1, 4):
                if colour_distance(image.pixel(px, py), ad.PAGE_COLOUR) <= 8:
                    count += 1
    return count


def scenario(session):
    proxy = ad.AdProxy(delay=2.0)
    try:
        ad.use_proxy(proxy.port)
        browser = ad.FakeBrowser(session)
        program = session.start_program()
        subprocess.run(["xdotool", "windowsize", program.window, *map(str, WIDE)], env=session.xenv, check=True)
        wait_until(lambda: program.geometry()[2:] == WIDE, 5, "the window to take its wide size")
        program.x, program.y, program.width, program.height = program.geometry()
        wait_for_menu(session)

        # Loading, the page at x 2000 on the stage.
        end = time.monotonic() + 1.5
        while time.monotonic() < end:
            check(page_pixels_in_bars(session) == 0, "loading: the page showed in the bars")
            time.sleep(0.1)
        wait_until(lambda: panel_shown(session), 10, "the strip and its page on the stage")
        check(page_pixels_in_bars(session) == 0, "shown: the page showed in the bars")

        session.click_at(*ad.CLOSE_MIDDLE)
        wait_until(lambda: panel_hidden(session), 2, "the panel to hide after CLOSE")
        end = time.monotonic() + 2
        while time.monotonic() < end:
            check(page_pixels_in_bars(session) == 0, "closed: the page showed in the bars")
            time.sleep(0.1)
        # Where the page's link would lie, in the right bar.
        link_x, link_y = session.to_screen(HIDDEN_X + ad.LINK[0] - ad.STRIP[0], ad.LINK[1])
        check(link_x < program.x + program.width, "the hidden link should lie inside the wide window")
        session.xdotool("mousemove", link_x, link_y, "click", "1")
        time.sleep(1.5)
        check(browser.opened() == [], f"a click in the bar reached the page: {browser.opened()}")
        session.screenshot("wide-closed")
        log("nothing of the page in the bars, loading, shown or closed")
        check(program.stop() == 0, "the program did not end cleanly")
    finally:
        proxy.stop()


if __name__ == "__main__":
    s.Xvfb = WideXvfb
    s.run("ad_wide_window", scenario)

#!/usr/bin/python3
"""The advertisement panel with the real web view: the strip and its close
button appear only once the page has loaded, CLOSE hides both and they come
back 45 s later, and each way out of the page (a link, a target=_blank link,
window.open) reaches the system browser while the strip keeps the page; the
page's own frame loads where it stands.
The page comes from a loopback proxy; the browser is a stand-in."""

import time

import ad_fixtures as ad
import session as s
from ad_panel_looks import close_button_shown, page_share, panel_hidden, panel_shown
from game_screen import wait_for_menu
from program_constants import AD_RESHOW_DELAY_MS
from session import check, log, wait_until

PAGE_DELAY = 3.0  # the proxy holds the page back this long
RESHOW = AD_RESHOW_DELAY_MS / 1000


def scenario(session):
    proxy = ad.AdProxy(delay=PAGE_DELAY)
    try:
        ad.use_proxy(proxy.port)
        browser = ad.FakeBrowser(session)
        program = session.start_program()
        wait_for_menu(session)

        # Loading: the page is asked for, and nothing of the panel shows.
        wait_until(lambda: proxy.requests, 10, "the advertisement page to be asked for")
        asked = time.monotonic()
        check(proxy.requests == [ad.AD_PAGE_URL], f"unexpected requests: {proxy.requests}")
        everything = [ad.AD_PAGE_URL, ad.FRAME_URL, ad.FRAME_NEXT_URL]
        while time.monotonic() < asked + PAGE_DELAY - 0.5:
            check(panel_hidden(session), "the panel showed before its page had loaded")
            time.sleep(0.1)
        wait_until(lambda: panel_shown(session), PAGE_DELAY + 5, "the strip and the close button")
        log(f"panel shown {time.monotonic() - asked:.2f} s after the page was asked for")
        session.screenshot("shown")
        # The page's own frame loads and moves on inside the strip.
        wait_until(lambda: proxy.requests == everything, 5, f"the page's frame loads, seen {proxy.requests}")
        check(browser.opened() == [], f"the frame's loads went to the browser: {browser.opened()}")

        # Each way out goes to the browser; the strip keeps the page.
        session.move_to(500, 200)
        ways = [("link", ad.LINK, ad.LINK_URL), ("target=_blank link", ad.BLANK_LINK, ad.BLANK_URL),
                ("window.open", ad.OPEN_BUTTON, ad.OPEN_URL)]
        for what, point, url in ways:
            before = len(browser.opened())
            session.click_at(*point)
            wait_until(lambda: len(browser.opened()) > before, 10, f"the browser to get the {what}")
            time.sleep(0.5)
            check(browser.opened()[before:] == [url],
                  f"the {what} gave the browser {browser.opened()[before:]}, not [{url}]")
            check(panel_shown(session), f"the strip stopped showing the page after the {what}")
        check(proxy.requests == everything, f"the web view fetched more than its page: {proxy.requests}")

        # CLOSE hides both; they come back 45 s later.
        session.click_at(*ad.CLOSE_MIDDLE)
        closed = time.monotonic()
        wait_until(lambda: panel_hidden(session), 1.0, "the panel to hide after CLOSE")
        session.screenshot("closed")
        time.sleep(RESHOW - 1.5 - (time.monotonic() - closed))
        check(panel_hidden(session), "the panel came back before 45 s")
        wait_until(lambda: page_share(session) > 0.98 and close_button_shown(session), 4.0,
                   "the panel to come back 45 s after CLOSE")
        back = time.monotonic() - closed
        log(f"panel back {back:.2f} s after CLOSE")
        check(RESHOW - 1.0 <= back <= RESHOW + 2.0, f"the panel came back after {back:.2f} s, not {RESHOW:.0f} s")
        check(proxy.requests == everything, f"the page was fetched again: {proxy.requests}")

        code = program.stop()
        check(code == 0, f"the program ended with status {code} on SIGTERM")
    finally:
        proxy.stop()


if __name__ == "__main__":
    s.run("ad_panel", scenario)

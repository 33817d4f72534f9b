#!/usr/bin/python3
"""The advertisement page's text never reaches the X selections: not when
its script selects text in a field or in the page without a tap (WebKit
hands a selection to PRIMARY), nor when it copies without a tap, nor when
it copies on a tap (WebKit lets a tap's copy through to CLIPBOARD). Each
selection is read as another program would, once its owner has changed
(or the page's copy did nothing)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import session as s  # noqa: E402
from ad_panel_looks import panel_shown  # noqa: E402
from hostile_ad_server import COPY_BUTTON, PAGE_TEXT, start_with, stderr_lines  # noqa: E402
from session import check, log, wait_until  # noqa: E402
from x_selections import Selections  # noqa: E402


def reported(server, what):
    return [value for key, value in server.reports if key == what]


def check_no_page_text(selections, name):
    text = selections.text(name)
    log(f"{name} holds {text!r}")
    check(not text or PAGE_TEXT not in text, f"the page's text reached the {name} selection: {text!r}")


def scenario(session):
    selections = Selections(session.xvfb.display)
    server, _, program = start_with(session, "selections")
    try:
        wait_until(lambda: panel_shown(session), 30, "the panel with the page")
        wait_until(lambda: len(reported(server, "selected")) == 2 and reported(server, "copied-untapped"), 20,
                   "the page to select and copy its text")
        log(f"the page's copy without a tap returned {reported(server, 'copied-untapped')[0]}")
        # The page's first selection takes PRIMARY; read it after that.
        wait_until(lambda: selections.taken("PRIMARY"), 10, "WebKit to take the PRIMARY selection")
        check_no_page_text(selections, "PRIMARY")
        check_no_page_text(selections, "CLIPBOARD")

        clipboard_before = selections.taken("CLIPBOARD")
        session.click_at(*COPY_BUTTON)
        copied = wait_until(lambda: reported(server, "copied-on-tap"), 10, "the page's copy on the tap")[0]
        log(f"the page's copy on the tap returned {copied}")
        if copied == "true":
            wait_until(lambda: selections.taken("CLIPBOARD") > clipboard_before, 10,
                       "WebKit to take the CLIPBOARD selection")
        check_no_page_text(selections, "CLIPBOARD")
        check_no_page_text(selections, "PRIMARY")
        check(stderr_lines(program, "took the page's text back"), "stderr does not say what was taken back")
        check(program.stop() == 0, "the program did not end cleanly")
    finally:
        server.stop()
        selections.close()


if __name__ == "__main__":
    s.run("ad_page_selections", scenario)

#!/usr/bin/python3
"""The advertisement page's script fills 100 blocks of 64 MB in one loop,
holding its process's main thread all the while, where WebKit's own memory
check would run. The page's process is ended on its way (and says so), the
page is loaded again, and the game goes on. How far the process gets is
measured by hand, not here."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import ad_fixtures as ad  # noqa: E402
import session as s  # noqa: E402
from ad_panel_looks import panel_shown  # noqa: E402
from hostile_ad_server import start_with, stderr_lines  # noqa: E402
from processes import descendants, running  # noqa: E402
from session import check, log, wait_until  # noqa: E402


def scenario(session):
    server, _, program = start_with(session, "memory")
    try:
        wait_until(lambda: panel_shown(session), 30, "the panel with the page")
        web = [p for p in descendants(program.process.pid) if p[1].startswith("WebKitWebProces")]
        check(web, "no web process")
        # 6.4 GB at a few hundred MB a second on a slow machine at worst.
        wait_until(lambda: not running(web[0]), 60, "the page's process to be ended")
        wait_until(lambda: stderr_lines(program, "the page's process holds"), 10, "the line that says why")
        log(stderr_lines(program, "the page's process holds")[0])
        wait_until(lambda: server.requests.count(ad.AD_PAGE_URL) >= 2, 10, "the page to be asked for again")
        check(program.alive(), "the program ended with its page's process")
        check(program.stop() == 0, "the program did not end cleanly")
    finally:
        server.stop()


if __name__ == "__main__":
    s.run("ad_page_memory", scenario)

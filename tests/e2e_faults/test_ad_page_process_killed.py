#!/usr/bin/python3
"""The advertisement page's web process dies (killed from outside, as the
memory limit or a crash would end it). The view loads the page again at
once and the strip shows it; a second death within the minute waits for
the minute to pass before the next load. The game is not affected."""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import ad_fixtures as ad  # noqa: E402
import session as s  # noqa: E402
from ad_panel_looks import panel_shown  # noqa: E402
from game_screen import wait_for_menu  # noqa: E402
from processes import descendants  # noqa: E402
from session import check, log, wait_until  # noqa: E402


def web_processes(parent):
    """The program's own WebKit web processes."""
    return [pid for pid, name, _ in descendants(parent) if name.startswith("WebKitWebProces")]


def page_loads(proxy):
    return proxy.requests.count(ad.AD_PAGE_URL)


def scenario(session):
    proxy = ad.AdProxy()
    try:
        ad.use_proxy(proxy.port)
        program = session.start_program()
        wait_for_menu(session)
        wait_until(lambda: panel_shown(session), 10, "the panel with its page")
        first = wait_until(lambda: web_processes(program.process.pid), 5, "the web process")
        log(f"web processes {first}; killing them")
        for pid in first:
            os.kill(pid, signal.SIGKILL)
        killed = time.monotonic()
        wait_until(lambda: page_loads(proxy) == 2, 5, "the page to be asked for again")
        log(f"the page asked for again {time.monotonic() - killed:.2f} s after the kill")
        wait_until(lambda: panel_shown(session), 10, "the strip with its page again")
        check(program.alive(), "the program ended with its web process")

        second = wait_until(lambda: [p for p in web_processes(program.process.pid) if p not in first], 5,
                            "the new web process")
        for pid in second:
            os.kill(pid, signal.SIGKILL)
        time.sleep(5)
        check(page_loads(proxy) == 2, f"the page was loaded {page_loads(proxy)} times within a minute")
        check(any("loading the page again in" in line for line in program.stderr_text().splitlines()),
              "stderr does not say when the page comes back")
        check(program.stop() == 0, "the program did not end cleanly")
    finally:
        proxy.stop()


if __name__ == "__main__":
    s.run("ad_page_process_killed", scenario)

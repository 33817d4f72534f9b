#!/usr/bin/python3
"""The advertisement page's script never returns, and the program ends:
by SIGTERM (the way a closed window ends it too) and by SIGKILL. Within a
second of the program's end no process it started (WebKit's web and
network processes) is left running."""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import ad_fixtures as ad  # noqa: E402
import session as s  # noqa: E402
from ad_panel_looks import panel_shown  # noqa: E402
from game_screen import wait_for_menu  # noqa: E402
from hostile_ad_server import HostileAdServer  # noqa: E402
from processes import cpu_ticks, descendants, running  # noqa: E402
from session import check, log, wait_until  # noqa: E402

LEFT_AT_MOST = 1.0  # seconds after the program's end


def spinning_run(session):
    """The program, once its page spins: (program, the processes it started)."""
    program = session.start_program()
    wait_for_menu(session)
    wait_until(lambda: panel_shown(session), 30, "the panel with the spinning page")
    processes = descendants(program.process.pid)
    web = [p for p in processes if p[1].startswith("WebKitWebProces")]
    check(web, f"no web process among the program's processes {processes}")
    # A second of the web process's CPU time: its page spins.
    start = cpu_ticks(web[0][0])
    wait_until(lambda: cpu_ticks(web[0][0]) - start >= os.sysconf("SC_CLK_TCK"), 30, "the page to spin")
    return program, processes


def check_none_left(processes, how, ended):
    def none_left():
        return not [p for p in processes if running(p)]
    try:
        wait_until(none_left, LEFT_AT_MOST - (time.monotonic() - ended), "the program's processes to end")
    except s.Failure:
        left = [p[:2] for p in processes if running(p)]
        raise s.Failure(f"{LEFT_AT_MOST} s after the program ended by {how}, still running: {left}")
    log(f"ended by {how}: its processes {[p[:2] for p in processes]} were gone "
        f"{time.monotonic() - ended:.2f} s after it")


def scenario(session):
    server = HostileAdServer("spin")
    try:
        ad.use_proxy(server.port)
        program, processes = spinning_run(session)
        check(program.stop() == 0, "the program did not end cleanly on SIGTERM")
        check_none_left(processes, "SIGTERM", time.monotonic())

        program, processes = spinning_run(session)
        program.process.send_signal(signal.SIGKILL)
        program.process.wait(10)
        check_none_left(processes, "SIGKILL", time.monotonic())
    finally:
        server.stop()


if __name__ == "__main__":
    s.run("ad_page_ends_with_program", scenario)

#!/usr/bin/python3
"""One game per user. The store is a link to an endless /proc file: the
menu comes as usual and the link is kept aside. A second start on the same
data directory shows the running game's window and ends at once, however
often it is tried; the running game's best score is what the store keeps,
and no temporary file is left behind. The request goes through a socket
file, never an abstract name that every user of the machine can see; a
game that cannot answer (stopped) is reported as such by the second start."""

import os
import signal
import subprocess
import time

import session as s
from game_screen import Looks, Squares, open_game_screen, tap_back, wait_for_menu
from session import check, log, program_path, wait_until


def second_start(session, status=0):
    """Starts another copy on the same data directory; returns its stderr
    once it has ended, which it must do promptly and with `status`."""
    env = dict(os.environ, DISPLAY=session.xvfb.display, XDG_DATA_HOME=session.data_home, HOME=session.home,
               SDL_AUDIODRIVER="dummy", GDK_BACKEND="x11", NO_AT_BRIDGE="1")
    env.pop("WAYLAND_DISPLAY", None)
    started = time.monotonic()
    done = subprocess.run([program_path()], env=env, capture_output=True, text=True, timeout=20)
    log(f"second start ended after {time.monotonic() - started:.2f} s with status {done.returncode}")
    check(done.returncode == status, f"the second start ended with status {done.returncode}: {done.stderr}")
    return done.stderr


def abstract_sockets(pid):
    """The abstract names of the Unix sockets the process holds."""
    fd_dir = f"/proc/{pid}/fd"
    held = set()
    for fd in os.listdir(fd_dir):
        try:
            target = os.readlink(os.path.join(fd_dir, fd))
        except OSError:
            continue
        if target.startswith("socket:["):
            held.add(target[len("socket:["):-1])
    with open("/proc/net/unix") as sockets:
        rows = [line.split() for line in sockets][1:]
    return [row[7] for row in rows if len(row) > 7 and row[6] in held and row[7].startswith("@")]


def visible(session, window):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Дорвелинка$"], env=session.xenv,
                         capture_output=True, text=True, timeout=10)
    return window in out.stdout.split()


def scenario(session):
    data = os.path.dirname(session.store_path())
    os.makedirs(data, mode=0o700)
    os.symlink("/proc/self/pagemap", session.store_path())

    program = session.start_program()
    squares = Squares(session)
    looks = Looks(session)
    wait_for_menu(session)
    log(f"menu {time.monotonic() - program.started:.2f} s after the start")
    kept = [n for n in os.listdir(data) if n.startswith(os.path.basename(session.store_path()) + ".corrupt-")]
    check(len(kept) == 1 and os.readlink(os.path.join(data, kept[0])) == "/proc/self/pagemap",
          f"the link was not kept aside: {os.listdir(data)}")
    check(session.store() == {"maxScore": -1, "Score": 0}, f"not a first run: {session.store()}")

    # The game's window hidden (as behind other windows): a second start
    # brings it back and ends.
    session.xdotool("windowunmap", program.window)
    wait_until(lambda: not visible(session, program.window), 5, "the window hidden")
    err = second_start(session)
    check("already running" in err and len(err.splitlines()) == 1, f"the second start said: {err!r}")
    wait_until(lambda: visible(session, program.window), 5, "the running game's window shown again")
    check(program.alive(), "the running game ended")
    check(not abstract_sockets(program.process.pid), "an abstract socket any user can reach")

    # A game that cannot answer (stopped) is not said to show its window.
    os.kill(program.process.pid, signal.SIGSTOP)
    try:
        err = second_start(session, status=1)
    finally:
        os.kill(program.process.pid, signal.SIGCONT)
    check("already running" in err and "cannot be reached" in err and len(err.splitlines()) == 1,
          f"the second start said: {err!r}")
    check(program.alive(), "the running game ended")

    # The running game wins a level; second starts meanwhile change nothing.
    open_game_screen(session, squares, looks)
    tap_back(squares, squares.follow_showing(3, first_within=3.2))
    wait_until(lambda: session.store().get("maxScore") == 3, 1.0, "the best score of 3 in the store")
    second_start(session)
    squares.wait_for_start(3.2, "the first animal of the next showing")
    second_start(session)
    check(session.store() == {"maxScore": 3, "Score": 3, "Faza": 4}, f"the store changed: {session.store()}")

    code = program.stop()
    check(code == 0, f"the program ended with status {code} on SIGTERM")
    check(session.store()["maxScore"] == 3, f"the best score was lost: {session.store()}")
    left = sorted(n for n in os.listdir(data) if ".tmp-" in n)
    check(not left, f"temporary files left behind: {left}")

    # With the game ended, the next start is the game again.
    program = session.start_program()
    wait_for_menu(session)
    check(program.stop() == 0, "the restarted game did not end cleanly")


if __name__ == "__main__":
    s.run("one_game", scenario)

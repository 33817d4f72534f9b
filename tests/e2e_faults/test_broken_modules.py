#!/usr/bin/python3
"""The modules beside the program (WebKit's and the sound card's) are
broken as an interrupted copy or a full disk leaves them: cut short after
4 KiB, a FIFO in a module's place, a module built for another machine. The
program, a copy of build/dorvelinka in a folder of its own beside the broken
module, shows its menu, says in one stderr line which module it goes
without and why, and plays on: no SIGBUS when the loader would map past the
file's end, no main loop blocked on the FIFO. Its menu answers the pointer
and it ends cleanly."""

import os
import shutil
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import session as s  # noqa: E402
from game_screen import (AWAY, FILL_HIGHLIGHT, FILL_NORMAL, NEW_GAME, NEW_GAME_FILL_POINT,  # noqa: E402
                         wait_for_fill, wait_for_menu)
from session import check, log, wait_until  # noqa: E402

WEBKIT = "libdorvelinka_webkit.so"
SOUND = "libdorvelinka_sdl.so"
E_MACHINE_OFFSET = 18  # in the ELF header
EM_AARCH64, EM_X86_64 = 183, 62


def cut_short(path):
    with open(path, "r+b") as f:
        f.truncate(4096)


def fifo(path):
    os.unlink(path)
    os.mkfifo(path)


def another_machine(path):
    with open(path, "r+b") as f:
        f.seek(E_MACHINE_OFFSET)
        (machine,) = struct.unpack("<H", f.read(2))
        f.seek(E_MACHINE_OFFSET)
        f.write(struct.pack("<H", EM_X86_64 if machine == EM_AARCH64 else EM_AARCH64))


CASES = [
    (WEBKIT, cut_short, "no web view", "cut short"),
    (WEBKIT, fifo, "no web view", "not a regular file"),
    (SOUND, another_machine, "no sound", "built for another machine"),
]


def program_beside(folder, broken, breaking):
    """A copy of the program and its modules in `folder`, one of them broken."""
    built = os.path.dirname(s.program_path())
    os.makedirs(folder)
    for name in ("dorvelinka", WEBKIT, SOUND):
        shutil.copy2(os.path.join(built, name), folder)
    breaking(os.path.join(folder, broken))
    return os.path.join(folder, "dorvelinka")


def scenario(session):
    for broken, breaking, without, why in CASES:
        log(f"{broken}: {breaking.__name__}")
        path = program_beside(os.path.join(session.dir, f"program-{breaking.__name__}"), broken, breaking)
        program = session.start_program(path)
        wait_for_menu(session)
        line = wait_until(lambda: next((l for l in program.stderr_text().splitlines()
                                        if l.startswith(f"dorvelinka: {without}:")), None),
                          10, f"the line saying the program goes on with {without}")
        check(why in line and broken in line, f"the line does not say why: {line}")
        # Still alive and answering: the pointer lights New game up and back.
        session.move_to(*NEW_GAME)
        wait_for_fill(session, NEW_GAME_FILL_POINT, FILL_HIGHLIGHT, "New game highlighted under the pointer")
        session.move_to(*AWAY)
        wait_for_fill(session, NEW_GAME_FILL_POINT, FILL_NORMAL, "New game normal once the pointer left")
        check(program.alive(), "the program ended")
        check(program.stop() == 0, "the program did not end cleanly")
        lines = [l for l in program.stderr_text().splitlines() if l.startswith("dorvelinka:")]
        check(len(lines) == 1, f"expected one line about the broken module, got {lines}")


if __name__ == "__main__":
    s.run("broken_modules", scenario)

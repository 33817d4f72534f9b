#!/usr/bin/python3
"""The advertisement page tries to save files: frames answered as
attachments or with types no view can show, links with a download
attribute clicked by script, a blob; then the advertisement address itself
comes as an attachment. Nothing is ever written under HOME or the download
folder, the refusals are said on stderr at most about once a second, and
the page that can be shown is."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

import session as s  # noqa: E402
from ad_panel_looks import panel_hidden, panel_shown  # noqa: E402
from hostile_ad_server import start_with, stderr_lines  # noqa: E402
from session import check, log, wait_until  # noqa: E402

WATCH = 5.0
NAMES = ("attached", "archive", "linked", "blob", "advert")


def saved_files(root):
    """Files under `root` that hold the payload or bear a payload's name."""
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            try:
                with open(path, "rb") as f:
                    head = f.read(64)
            except OSError:
                continue
            if b"DORVELINKA-PAYLOAD" in head or any(n in name for n in NAMES):
                found.append(path)
    return found


def download_folder(session):
    """XDG_DOWNLOAD_DIR of the programs started after this: a folder of the session."""
    folder = os.path.join(session.dir, "downloads")
    os.makedirs(folder, exist_ok=True)
    config = os.environ["XDG_CONFIG_HOME"]  # the stand-in browser's
    with open(os.path.join(config, "user-dirs.dirs"), "w") as f:
        f.write(f'XDG_DOWNLOAD_DIR="{folder}"\n')
    os.environ["XDG_DOWNLOAD_DIR"] = folder
    return folder


def nothing_saved(session, folder, what):
    check(os.listdir(folder) == [], f"{what}: the download folder holds {os.listdir(folder)}")
    found = saved_files(session.home) + saved_files(session.dir)
    check(not found, f"{what}: files were saved: {found}")


def scenario(session):
    server, _, program = start_with(session, "downloads")
    try:
        folder = download_folder(session)
        wait_until(lambda: panel_shown(session), 10, "downloads: the panel with its page")
        shown = time.monotonic()
        wait_until(lambda: sum("/dl/" in r for r in server.requests) >= 30, 10, "downloads: the frames' answers")
        while time.monotonic() < shown + WATCH:
            nothing_saved(session, folder, "downloads")
            check(panel_shown(session), "downloads: the strip stopped showing the page")
            time.sleep(0.25)
        refused = stderr_lines(program, "refused a download")
        log(f"downloads: {sum('/dl/' in r for r in server.requests)} answers; stderr: {refused}")
        check(refused, "downloads: nothing said on stderr")
        check(len(refused) <= 2 * (WATCH + 2), f"downloads: {len(refused)} lines on stderr in {WATCH} s")
        check(program.stop() == 0, "downloads: the program did not end cleanly")
    finally:
        server.stop()
    nothing_saved(session, folder, "downloads, after the end")

    server, _, program = start_with(session, "attachment")
    try:
        wait_until(lambda: server.requests, 10, "attachment: the advertisement page to be asked for")
        end = time.monotonic() + 3
        while time.monotonic() < end:
            check(panel_hidden(session), "attachment: the panel showed")
            time.sleep(0.2)
        nothing_saved(session, folder, "attachment")
        refused = stderr_lines(program, "refused a download")
        check(len(refused) == 1, f"attachment: stderr says {refused}")
        check(program.stop() == 0, "attachment: the program did not end cleanly")
    finally:
        server.stop()


if __name__ == "__main__":
    s.run("ad_page_saves_nothing", scenario)

#!/usr/bin/python3
"""The in-process figures as a Markdown table: medians of the benchmark
runs that bench/figures.sh saved as JSON, each beside what it is measured
against. Arguments: the JSON directory, then the file system types of the
ten-minute game's store (the first for game_disk.json, the second for
game_tmpfs.json)."""

import json
import os
import sys

FRAME_MS = 1000 / 24
STAGE_FRAME_SAMPLES = 44100 / 24
DEVICE_PERIOD = 1024  # app/sdl_audio_sink.cpp


def medians(path):
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    return {b["run_name"]: b for b in runs if b.get("aggregate_name") == "median"}


def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale


def main():
    folder, filesystems = sys.argv[1], sys.argv[2:]
    movie = medians(os.path.join(folder, "movie.json"))
    print("| figure | measured | against | ratio |")
    print("|---|---|---|---|")
    for name, label in (("BM_DrawMenuWhole", "main menu drawn whole"),
                        ("BM_DrawGameScreenWhole", "game screen drawn whole")):
        if name in movie:
            t = ms(movie[name])
            print(f"| {label} (1024×768) | {t:.2f} ms | frame budget {FRAME_MS:.1f} ms | {t / FRAME_MS * 100:.1f} % |")
    if "BM_RedrawOneAnimalsPicture" in movie:
        b = movie["BM_RedrawOneAnimalsPicture"]
        t = ms(b)
        print(f"| redraw after one animal changes picture ({b['damaged_px'] / 1000:.0f} k pixels damaged) | "
              f"{t * 1000:.0f} µs | frame budget {FRAME_MS:.1f} ms | {t / FRAME_MS * 100:.2f} % |")
    for i, kind in enumerate(("disk", "tmpfs")):
        game = medians(os.path.join(folder, f"game_{kind}.json"))
        b = game.get("BM_TenMinuteGame/real_time")
        if b:
            fs = filesystems[i] if i < len(filesystems) else kind
            print(f"| ten-minute game on the virtual clock, store on {fs} | {ms(b):.0f} ms "
                  f"({b['levels']:.0f} levels, {b['frame_ticks']:.0f} frame ticks) | 600 s of play | "
                  f"{b['x_realtime']:,.0f} × real time |")
    for voice in ("z_cat", "z_lion", "z_dog", "z_korova"):
        b = movie.get(f"BM_PlayToFirstAudibleSample<game::{voice}>")
        if b:
            f = b["frames_to_sound"]
            print(f"| `play` to the first audible sample (-60 dBFS) leaving the mixer, {voice} | {f:.0f} to "
                  f"{f + DEVICE_PERIOD:.0f} sample frames | a stage frame, {STAGE_FRAME_SAMPLES:.1f} sample frames | "
                  f"{f / STAGE_FRAME_SAMPLES:.2f} to {(f + DEVICE_PERIOD) / STAGE_FRAME_SAMPLES:.2f} frames |")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Checks the made pictures against the places the game gives them: each
animal head inside its part of the 200 x 200 square, the cow's lip window,
and the loading picture and credits line inside their boxes on the stage.

Usage: check.py ANIMALDIR LOADING_PNG CREDITS_PNG
(the two SVGs rendered at 1024 x 768 on a transparent background)
Prints one line per fault and exits 1 if there was any.
"""
import math
import os
import sys

from png import alpha_box, read_rgba

# x0, y0, x1, y1: the part of the square each head may cover, inclusive.
HEADS = {
    "cat": (14, 22, 191, 176),
    "lion": (16, 7, 181, 181),
    "dog": (33, 15, 160, 176),
    "cow": (12, 5, 180, 180),
}
LOOKS = ("neutral", "eyes_shut", "mouth_open")
COW_LIP_WINDOW = (75, 158, 96, 176)  # x0, y0 inclusive; x1, y1 exclusive
LOADING_BOX = (25.75, 45.2, 928.2, 351.75)
CREDITS_BOX = (481.95, 740.4, 992.0, 761.65)


def check_animals(folder, faults):
    for name, (x0, y0, x1, y1) in HEADS.items():
        pictures = {}
        for look in LOOKS:
            path = os.path.join(folder, f"{name}_{look}.png")
            w, h, rows = read_rgba(path)
            pictures[look] = rows
            if (w, h) != (200, 200):
                faults.append(f"{path}: {w}x{h}, not 200x200")
                continue
            box = alpha_box(rows)
            if box is None:
                faults.append(f"{path}: empty")
                continue
            bx0, by0, bx1, by1 = box
            if bx0 < x0 or by0 < y0 or bx1 > x1 or by1 > y1:
                faults.append(f"{path}: head covers {box}, allowed {(x0, y0, x1, y1)}")
            # Fill the allowed part: at most a few pixels short on each side.
            if bx0 - x0 > 6 or by0 - y0 > 6 or x1 - bx1 > 6 or y1 - by1 > 6:
                faults.append(f"{path}: head covers {box}, too small for "
                              f"{(x0, y0, x1, y1)}")
        if len({tuple(p) for p in pictures.values()}) != 3:
            faults.append(f"{name}: two of its pictures are the same")
    # The cow's lip window: see-through on top, the lip below it.
    wx0, wy0, wx1, wy1 = COW_LIP_WINDOW
    _, _, top = read_rgba(os.path.join(folder, "cow_mouth_open.png"))
    _, _, below = read_rgba(os.path.join(folder, "cow_neutral.png"))
    for y in range(wy0, wy1):
        for x in range(wx0, wx1):
            if top[y][4 * x + 3] != 0:
                faults.append(f"cow_mouth_open: pixel ({x}, {y}) of the lip "
                              "window is not transparent")
                return
    inside = [below[y][4 * x + 3] for y in range(wy0, min(wy1, 174))
              for x in range(wx0, wx1)]
    if min(inside) != 255:
        faults.append("cow_neutral: not opaque under the lip window")


def check_stage_picture(path, box, faults):
    w, h, rows = read_rgba(path)
    found = alpha_box(rows)
    x0, y0, x1, y1 = box
    # A pixel counts if the box reaches into it at all.
    allowed = (math.floor(x0), math.floor(y0), math.ceil(x1) - 1, math.ceil(y1) - 1)
    if (w, h) != (1024, 768) or found is None:
        faults.append(f"{path}: {w}x{h}, covers {found}")
    elif (found[0] < allowed[0] or found[1] < allowed[1] or
          found[2] > allowed[2] or found[3] > allowed[3]):
        faults.append(f"{path}: covers {found}, allowed {allowed}")


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: check.py ANIMALDIR LOADING_PNG CREDITS_PNG")
    faults = []
    check_animals(sys.argv[1], faults)
    check_stage_picture(sys.argv[2], LOADING_BOX, faults)
    check_stage_picture(sys.argv[3], CREDITS_BOX, faults)
    for f in faults:
        print(f"check: {f}", file=sys.stderr)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()

"""Looks for the fault tests: how much of the stage shows a given colour."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from session import STAGE_H, STAGE_W, colour_distance  # noqa: E402


def stage_share(session, colour, step=8, tolerance=12):
    """The share of the whole stage, sampled every `step` pixels, in `colour`."""
    x, y = session.to_screen(0, 0)
    image = session.screen.grab(x, y, STAGE_W, STAGE_H)
    samples = image.region(x, y, STAGE_W, STAGE_H, step)
    return sum(1 for p in samples if colour_distance(p, colour) <= tolerance) / len(samples)


def strip_edge_intact(session, page_colour, rows=(625, 627, 629, 633, 640)):
    """Rows just inside the strip's top edge all show the page: nothing of
    the stage beneath (an animal's square, a redraw) lies over it."""
    x, y, w, h = (34, 624, 960, 144)  # the strip (kAdViewportShown, movie/layout.hpp)
    sx, sy = session.to_screen(x, y)
    image = session.screen.grab(sx, sy, w, h)
    for row in rows:
        py = sy + (row - y)
        for px in range(sx, sx + w, 4):
            if colour_distance(image.pixel(px, py), page_colour) > 8:
                return False
    return True

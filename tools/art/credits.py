#!/usr/bin/python3
"""Draws the credits line of the main menu: the studio's mark at the left
and the artist credit at the right, filled #ba774f, in stage pixels.

The letters are outlines taken from the DejaVu Sans font files when the
asset is made, so the picture needs no font when the game runs.

Usage: credits.py [FONTDIR] > credits.svg
"""
import os
import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

COLOUR = "#ba774f"
BOX = (481.95, 740.4, 992.0, 761.65)  # where the line lies on the stage
STUDIO = "Movra"
CREDIT = "художник: А. Сорокина"
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


class Face:
    def __init__(self, path):
        self.font = TTFont(path)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.em = self.font["head"].unitsPerEm

    def glyph(self, ch):
        if ord(ch) not in self.cmap:
            raise SystemExit(f"credits.py: the font has no letter {ch!r}")
        return self.glyphs[self.cmap[ord(ch)]]

    def draw(self, text, pen, x, baseline, size):
        """Draws the text's outlines into pen; returns the advance in px."""
        scale = size / self.em
        for ch in text:
            g = self.glyph(ch)
            g.draw(TransformPen(pen, (scale, 0, 0, -scale, x, baseline)))
            x += g.width * scale
        return x

    def bounds(self, text, x, baseline, size):
        pen = BoundsPen(self.glyphs)
        self.draw(text, pen, x, baseline, size)
        return pen.bounds

    def path(self, text, x, baseline, size):
        pen = SVGPathPen(self.glyphs, ntos=lambda v: f"{v:.2f}".rstrip("0").rstrip("."))
        self.draw(text, pen, x, baseline, size)
        return pen.getCommands()


def circle(cx, cy, r):
    return (f"M {cx - r:.2f} {cy:.2f} A {r:.2f} {r:.2f} 0 1 0 {cx + r:.2f} {cy:.2f} "
            f"A {r:.2f} {r:.2f} 0 1 0 {cx - r:.2f} {cy:.2f} Z")


def main():
    font_dir = sys.argv[1] if len(sys.argv) > 1 else FONT_DIR
    regular = Face(os.path.join(font_dir, "DejaVuSans.ttf"))
    bold = Face(os.path.join(font_dir, "DejaVuSans-Bold.ttf"))
    x0, top, x1, bottom = BOX

    # The credit sets the size: its capitals' tops and its descenders just
    # fill the line's height.
    _, lo, _, hi = regular.bounds(CREDIT, 0, 0, 1000)
    size = 1000 * (bottom - top - 0.04) / (hi - lo)
    baseline = top + 0.02 - lo * size / 1000
    left, _, right, _ = regular.bounds(CREDIT, 0, baseline, size)
    credit = regular.path(CREDIT, x1 - 0.02 - right, baseline, size)

    # The studio's mark: a round stamp with an M cut out of it, then the
    # studio's name in bold, standing on the same baseline.
    r = (bottom - top - 0.04) / 2
    cx, cy = x0 + 0.02 + r, top + 0.02 + r
    m_size = size * 0.72
    mx0, my0, mx1, my1 = bold.bounds("M", 0, 0, m_size)
    stamp = circle(cx, cy, r) + " " + bold.path(
        "M", cx - (mx0 + mx1) / 2, cy - (my0 + my1) / 2, m_size)
    name_x = cx + r + 0.3 * size - bold.bounds("M", 0, 0, size)[0]
    name = bold.path(STUDIO, name_x, baseline, size)

    print('<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="768" '
          f'viewBox="0 0 1024 768"><g fill="{COLOUR}" stroke="none">'
          f'<path fill-rule="evenodd" d="{stamp}"/>'
          f'<path d="{name}"/><path d="{credit}"/></g></svg>')


if __name__ == "__main__":
    main()

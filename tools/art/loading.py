#!/usr/bin/python3
"""Draws the loading picture: a smiley and the word "Load" in brush strokes
of #ba774f, as filled outlines (no stroke, no font) in stage pixels.

Each stroke is a centre line through a few hand-placed points; its outline
swells and thins a little along the way and tapers at the ends, which is
what makes it look drawn by hand. The whole drawing is then fitted into
its place on the stage.

Usage: loading.py > loading.svg
"""
import math

COLOUR = "#ba774f"
BOX = (25.75, 45.2, 928.2, 351.75)  # where the drawing lies on the stage

# Centre lines (design units, y down) and the stroke's full width.
STROKES = [
    # Smiley: two upright eyes over a wide curved mouth.
    ([(112, 82), (110, 130), (106, 188)], 34),
    ([(212, 76), (211, 128), (208, 184)], 34),
    ([(34, 226), (70, 290), (150, 330), (240, 316), (318, 214)], 38),
    # L: the stem, then the foot.
    ([(412, 58), (408, 180), (404, 318)], 34),
    ([(396, 318), (452, 322), (522, 312)], 32),
    # o: one loop, its end running over its start.
    ([(598, 186), (548, 206), (538, 272), (584, 322), (636, 300),
      (650, 236), (620, 190), (578, 194)], 30),
    # a: bowl, then the stem down its right side.
    ([(784, 214), (744, 186), (696, 214), (688, 282), (724, 322),
      (770, 306), (786, 262)], 30),
    ([(788, 192), (786, 260), (794, 324)], 30),
    # d: bowl, then the tall stem.
    ([(916, 212), (878, 186), (830, 212), (822, 282), (858, 322),
      (904, 306), (918, 262)], 30),
    ([(918, 54), (916, 190), (924, 326)], 30),
]


def catmull_rom(points, steps=24):
    """A smooth curve through the points, sampled densely."""
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(
                0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t +
                       (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                       (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3)
                for k in (0, 1)))
    out.append(points[-1])
    return out


def brush(points, width, seed):
    """The outline of one brush stroke along the centre line: a polygon
    with round ends."""
    line = catmull_rom(points)
    lengths = [0.0]
    for a, b in zip(line, line[1:]):
        lengths.append(lengths[-1] + math.dist(a, b))
    total = lengths[-1]
    left, right, frames = [], [], []
    for i, (x, y) in enumerate(line):
        a = line[max(i - 1, 0)]
        b = line[min(i + 1, len(line) - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dy) or 1.0
        dx, dy = dx / n, dy / n
        t = lengths[i] / total
        taper = 0.6 + 0.4 * math.sin(math.pi / 2 * min(1.0, t * 4, (1 - t) * 5))
        wobble = 1 + 0.05 * math.sin(7 * t + seed) + 0.02 * math.sin(17 * t + 2 * seed)
        h = width / 2 * taper * wobble
        left.append((x - dy * h, y + dx * h))
        right.append((x + dy * h, y - dx * h))
        frames.append((x, y, dx, dy, h))

    def cap(frame):
        """A half circle from the left side round to the right one, bulging
        ahead of the line."""
        x, y, dx, dy, h = frame
        pts = []
        for k in range(1, 10):
            c, s = math.cos(math.pi * k / 10), math.sin(math.pi * k / 10)
            pts.append((x + h * (-dy * c + dx * s), y + h * (dx * c + dy * s)))
        return pts

    # The start cap is the end cap's shape turned half round the start.
    x0, y0 = line[0]
    start_cap = [(2 * x0 - x, 2 * y0 - y) for x, y in cap(frames[0])]
    return left + cap(frames[-1]) + right[::-1] + start_cap


def fit(polygons, box):
    """Scales and moves the drawing so that its outline just fills the box."""
    xs = [x for p in polygons for x, _ in p]
    ys = [y for p in polygons for _, y in p]
    x0, y0, x1, y1 = box
    sx = (x1 - x0 - 0.04) / (max(xs) - min(xs))
    sy = (y1 - y0 - 0.04) / (max(ys) - min(ys))
    return [[(x0 + 0.02 + (x - min(xs)) * sx, y0 + 0.02 + (y - min(ys)) * sy)
             for x, y in p] for p in polygons]


def main():
    polygons = fit([brush(p, w, seed) for seed, (p, w) in enumerate(STROKES)], BOX)
    paths = "".join(
        '<path d="M ' + " L ".join(f"{x:.2f} {y:.2f}" for x, y in p) + ' Z"/>'
        for p in polygons)
    print('<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="768" '
          f'viewBox="0 0 1024 768"><g fill="{COLOUR}" stroke="none">{paths}</g></svg>')


if __name__ == "__main__":
    main()

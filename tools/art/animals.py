#!/usr/bin/python3
"""Draws the twelve animal heads as SVG: cat, lion, dog and cow, each
neutral, with eyes shut and with the mouth open.

The three pictures of one animal share every part but the eyes and the
mouth, because the game swaps them frame by frame. One style for all:
flat colours, a dark outline, big round eyes.

Usage: animals.py OUTDIR   (writes OUTDIR/<animal>_<look>.svg)
"""
import math
import os
import sys

SIZE = 200
INK = "#2d2320"          # every outline
LINE = 4                 # silhouette outline width
DETAIL = 3               # inner lines: mouths, eyes, noses
WHITE = "#fdfdfb"
MOUTH = "#7c1f2c"
TONGUE = "#f0788f"
LOOKS = ("neutral", "eyes_shut", "mouth_open")


class Picture:
    """An SVG of the 200 x 200 square, built part by part."""

    def __init__(self):
        self.defs, self.body = [], []

    def add(self, *parts):
        self.body.extend(parts)

    def clip(self, name, d, rule="nonzero"):
        self.defs.append(f'<clipPath id="{name}"><path clip-rule="{rule}" d="{d}"/>'
                         f'</clipPath>')
        return f'clip-path="url(#{name})"'

    def svg(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" '
                f'height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">'
                f'<defs>{"".join(self.defs)}</defs>{"".join(self.body)}</svg>\n')


def outlined(shape, fill, width=LINE):
    return (f'<g fill="{fill}" stroke="{INK}" stroke-width="{width}" '
            f'stroke-linejoin="round" stroke-linecap="round">{shape}</g>')


def lines(d, colour=INK, width=DETAIL):
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def polygon(points):
    return '<polygon points="' + " ".join(f"{x},{y}" for x, y in points) + '"/>'


def mirrored(points, axis):
    return [(2 * axis - x, y) for x, y in points]


def eye(x, y, iris, r):
    """A big round eye: white, coloured iris, pupil and two highlights."""
    return (outlined(f'<circle cx="{x}" cy="{y}" r="{r}"/>', WHITE, DETAIL) +
            f'<circle cx="{x + 1}" cy="{y + 1}" r="{r * 0.7:.1f}" fill="{iris}"/>'
            f'<circle cx="{x + 1}" cy="{y + 1}" r="{r * 0.42:.1f}" fill="{INK}"/>'
            f'<circle cx="{x - r * 0.22:.1f}" cy="{y - r * 0.25:.1f}" '
            f'r="{r * 0.22:.1f}" fill="#ffffff"/>'
            f'<circle cx="{x + r * 0.3:.1f}" cy="{y + r * 0.32:.1f}" '
            f'r="{r * 0.1:.1f}" fill="#ffffff"/>')


def eyes(look, left, right, iris, r):
    """Both eyes: open, or squeezed shut as a '>' and a '<' pointing at the
    nose."""
    (lx, ly), (rx, ry) = left, right
    if look != "eyes_shut":
        return eye(lx, ly, iris, r) + eye(rx, ry, iris, r)
    w, h = r - 3, r // 2
    return lines(f"M {lx - w} {ly - h} Q {lx - 2} {ly - 2} {lx + w} {ly + 2} "
                 f"Q {lx - 2} {ly + 5} {lx - w} {ly + h + 3} "
                 f"M {rx + w} {ry - h} Q {rx + 2} {ry - 2} {rx - w} {ry + 2} "
                 f"Q {rx + 2} {ry + 5} {rx + w} {ry + h + 3}", width=5)


def open_mouth(pic, d, inside):
    """A dark open mouth of outline d, with inside (tongue, teeth) clipped
    to it and the outline drawn over them."""
    pic.add(outlined(f'<path d="{d}"/>', MOUTH, DETAIL),
            f'<g {pic.clip("mouth", d)}>{inside}</g>',
            outlined(f'<path d="{d}"/>', "none", DETAIL))


# ---------------------------------------------------------------- cat

def cat(look):
    pic = Picture()
    axis = 102
    fur, stripe, pale, pink = "#9ba1aa", "#5d636d", "#eef0f2", "#f4a0b4"
    ear = [(30, 96), (44, 27), (90, 56)]
    inner = [(41, 84), (47, 37), (82, 58)]
    pic.add(outlined(polygon(ear) + polygon(mirrored(ear, axis)), fur),
            f'<g fill="{pink}">{polygon(inner)}{polygon(mirrored(inner, axis))}</g>')
    # Round face with fluffy tufts at the cheeks.
    head = ("M 102 48 C 142 48 170 66 177 98 L 187 110 L 176 117 "
            "L 185 132 L 171 137 C 161 160 134 172 102 172 "
            "C 70 172 43 160 33 137 L 19 132 L 28 117 L 17 110 L 27 98 "
            "C 34 66 62 48 102 48 Z")
    pic.add(outlined(f'<path d="{head}"/>', fur))
    in_head = pic.clip("head", head)
    # Tabby stripes: three on the forehead, two bars on each cheek.
    stripes = ("M 96 49 L 108 49 L 104 74 L 100 74 Z "
               "M 78 54 L 87 51 L 91 72 L 87 73 Z "
               "M 126 54 L 117 51 L 113 72 L 117 73 Z "
               "M 20 104 L 50 108 L 49 113 L 22 113 Z "
               "M 26 124 L 50 121 L 51 126 L 28 131 Z "
               "M 184 104 L 154 108 L 155 113 L 182 113 Z "
               "M 178 124 L 154 121 L 153 126 L 176 131 Z")
    pic.add(f'<path {in_head} d="{stripes}" fill="{stripe}" stroke="{stripe}" '
            f'stroke-width="2" stroke-linejoin="round"/>')
    # Pale muzzle: two round cheeks running down into the chin.
    muzzle = ("M 102 124 C 110 116 132 118 132 136 C 132 146 124 152 118 153 "
              "C 118 164 112 172 102 172 C 92 172 86 164 86 153 "
              "C 80 152 72 146 72 136 C 72 118 94 116 102 124 Z")
    pic.add(f'<path {in_head} d="{muzzle}" fill="{pale}"/>',
            eyes(look, (74, 100), (130, 100), "#9ccc4a", 17))
    if look == "mouth_open":
        open_mouth(pic, "M 88 139 Q 95 146 102 137 Q 109 146 116 139 "
                   "C 118 156 110 165 102 165 C 94 165 86 156 88 139 Z",
                   f'<ellipse cx="102" cy="165" rx="11" ry="8" fill="{TONGUE}"/>')
        pic.add(lines("M 102 129 L 102 137"))
    else:
        pic.add(lines("M 102 129 L 102 137 M 88 139 Q 95 147 102 137 Q 109 147 116 139"))
    pic.add(outlined('<path d="M 93 121 Q 102 116 111 121 Q 105 131 102 131 '
                     'Q 99 131 93 121 Z"/>', "#f07b98", DETAIL))
    # White whiskers, ending on the grey so they show on a pale backdrop.
    whiskers = ""
    for y0, x1, y1 in ((131, 36, 121), (136, 32, 135), (141, 36, 149)):
        whiskers += f"M 76 {y0} Q 56 {(y0 + y1) / 2 - 3} {x1} {y1} "
        whiskers += (f"M {2 * axis - 76} {y0} Q {2 * axis - 56} {(y0 + y1) / 2 - 3} "
                     f"{2 * axis - x1} {y1} ")
    pic.add(lines(whiskers, "#ffffff", 2.5))
    return pic.svg()


# ---------------------------------------------------------------- lion

def lion(look):
    pic = Picture()
    cx, cy = 98.5, 94
    mane, mane_dark = "#7a421f", "#5a2f15"
    face, muzzle, ear_in = "#f6a531", "#fde2a6", "#d9822b"
    # Scalloped mane: bumps bulging out between points on an ellipse.
    n, rx, ry, bump = 18, 67, 77, 13
    pts = [(cx + rx * math.sin(2 * math.pi * i / n),
            cy - ry * math.cos(2 * math.pi * i / n)) for i in range(n + 1)]
    d = f"M {pts[0][0]:.2f} {pts[0][1]:.2f} " + "".join(
        f"A {bump} {bump} 0 0 1 {x:.2f} {y:.2f} " for x, y in pts[1:]) + "Z"
    pic.add(outlined(f'<path d="{d}"/>', mane))
    strands = ""
    for i in range(n):
        a = 2 * math.pi * (i + 0.5) / n
        strands += (f"M {cx + 52 * math.sin(a):.1f} {cy - 59 * math.cos(a):.1f} "
                    f"L {cx + 66 * math.sin(a):.1f} {cy - 74 * math.cos(a):.1f} ")
    pic.add(lines(strands, mane_dark, 4))
    # Round ears, then the face with its pale muzzle.
    for ex in (58, 2 * cx - 58):
        pic.add(outlined(f'<circle cx="{ex}" cy="52" r="15"/>', face),
                f'<circle cx="{ex}" cy="53" r="8" fill="{ear_in}"/>')
    head = ("M 98.5 44 C 134 44 154 66 154 100 C 154 134 132 160 98.5 160 "
            "C 65 160 43 134 43 100 C 43 66 63 44 98.5 44 Z")
    pic.add(outlined(f'<path d="{head}"/>', face),
            f'<g {pic.clip("face", head)} fill="{muzzle}">'
            f'<ellipse cx="98.5" cy="152" rx="26" ry="14"/>'
            f'<circle cx="86" cy="130" r="17"/><circle cx="111" cy="130" r="17"/></g>',
            eyes(look, (76, 94), (121, 94), "#b0662a", 15))
    if look == "mouth_open":
        teeth = ("M 83 126 L 93 126 L 88 141 Z M 104 126 L 114 126 L 109 141 Z "
                 "M 85 155 L 93 160 L 90 148 Z M 112 155 L 104 160 L 107 148 Z")
        open_mouth(pic, "M 80 128 Q 98.5 121 117 128 C 121 146 111 161 98.5 161 "
                   "C 86 161 76 146 80 128 Z",
                   f'<ellipse cx="98.5" cy="162" rx="14" ry="9" fill="{TONGUE}"/>'
                   f'<path d="{teeth}" fill="#ffffff" stroke="{INK}" '
                   f'stroke-width="1.5" stroke-linejoin="round"/>')
    else:
        pic.add(lines("M 98.5 122 L 98.5 132 M 82 134 Q 90 143 98.5 132 "
                      "Q 107 143 115 134"))
    pic.add(outlined('<path d="M 87 113 Q 98.5 108 110 113 Q 103 125 98.5 125 '
                     'Q 94 125 87 113 Z"/>', "#5b2c13", DETAIL))
    return pic.svg()


# ---------------------------------------------------------------- dog

def dog(look):
    """A husky puppy: dark cap and floppy ears, white mask, blue eyes, and a
    big white muzzle with a big black nose, which is what makes it a dog
    beside the cat."""
    pic = Picture()
    axis = 96.5
    fur, ear, ear_edge = "#4a515d", "#363b44", "#5d6470"
    # The skull: wide at the brow, narrowing to the cheeks; the muzzle covers
    # its lower end.
    head = ("M 96.5 22 C 131 22 151 42 151 78 C 151 106 143 128 128 144 "
            "L 65 144 C 50 128 42 106 42 78 C 42 42 62 22 96.5 22 Z")
    pic.add(outlined(f'<path d="{head}"/>', fur))
    # The husky mask: a white face under the dark cap, which dips to a point
    # between the eyes, and two white spots for eyebrows.
    mask = ("M 96.5 70 Q 102 82 120 80 Q 141 78 146 100 L 156 150 L 37 150 "
            "L 47 100 Q 52 78 73 80 Q 91 82 96.5 70 Z")
    pic.add(f'<g {pic.clip("head", head)} fill="{WHITE}"><path d="{mask}"/>'
            f'<ellipse cx="77" cy="62" rx="8" ry="5" transform="rotate(-12 77 62)"/>'
            f'<ellipse cx="116" cy="62" rx="8" ry="5" transform="rotate(12 116 62)"/>'
            f'</g>',
            outlined(f'<path d="{head}"/>', "none"))
    # Floppy ears hanging from the top of the head over its sides.
    flap = ("M 73 27 C 58 13 40 17 37 38 C 34 58 35 84 40 102 "
            "C 44 115 55 115 57 102 C 59 86 57 64 62 50 C 65 42 69 35 73 27 Z")
    fold = "M 45 42 C 42 62 43 84 47 98"
    flip = f'transform="matrix(-1 0 0 1 {2 * axis} 0)"'
    pic.add(outlined(f'<path d="{flap}"/><path {flip} d="{flap}"/>', ear),
            lines(f"{fold}", ear_edge, 3),
            f'<g {flip}>{lines(fold, ear_edge, 3)}</g>')
    pic.add(eyes(look, (78, 90), (115, 90), "#4aa3e0", 14))
    # The muzzle: two round cheeks running down into the chin, below the
    # skull, so the face has a snout.
    muzzle = ("M 96.5 114 C 106 106 135 110 135 136 C 135 158 118 173 96.5 173 "
              "C 75 173 58 158 58 136 C 58 110 87 106 96.5 114 Z")
    pic.add(outlined(f'<path d="{muzzle}"/>', WHITE))
    if look == "mouth_open":
        mouth = ("M 79 145 Q 88 152 96.5 146 Q 105 152 114 145 "
                 "C 116 160 108 168 96.5 168 C 85 168 77 160 79 145 Z")
        open_mouth(pic, mouth, "")
        pic.add(outlined('<path d="M 86 155 C 86 150 107 150 107 155 L 107 163 '
                         'C 107 173 86 173 86 163 Z"/>', TONGUE, DETAIL),
                lines("M 96.5 156 L 96.5 166", "#c94f68", 2.5),
                lines("M 96.5 134 L 96.5 146"))
    else:
        pic.add(lines("M 96.5 134 L 96.5 147 M 80 144 Q 88 155 96.5 147 "
                      "Q 105 155 113 144"))
    # A big black nose with a shine on it.
    pic.add(outlined('<path d="M 81 120 C 81 110 112 110 112 120 C 112 129 102 136 96.5 136 '
                     'C 91 136 81 129 81 120 Z"/>', "#1f1f24", DETAIL),
            '<ellipse cx="90" cy="116" rx="5" ry="2.6" fill="#8b8f99"/>')
    return pic.svg()


# ---------------------------------------------------------------- cow

# The game stacks the cow's pictures: neutral, eyes shut, mouth open on top.
# The mouth-open picture is see-through over the left end of the mouth, so
# the closed lip of the pictures below shows there; the open mouth lies just
# right of that window and meets the closed lip at its edge.
COW_LIP_WINDOW = (75, 158, 96, 176)  # x0, y0, x1, y1 in pixels


def cow(look):
    pic = Picture()
    axis = 96
    patch, pink, horn = "#26211f", "#f6b3c0", "#b9803f"
    # Horns curving up and out.
    horn_l = ("M 62 46 C 50 36 42 24 44 8 C 56 18 70 28 78 38 Z")
    pic.add(outlined(f'<path d="{horn_l}"/><path transform="matrix(-1 0 0 1 {2 * axis} 0)" '
                     f'd="{horn_l}"/>', horn))
    # Ears sticking out sideways, pink inside; the left one black.
    ear = "M 54 58 C 40 50 22 52 15 64 C 24 78 42 80 56 74 Z"
    inner = "M 50 62 C 40 57 29 59 24 65 C 30 72 42 73 51 70 Z"
    flip = f'transform="matrix(-1 0 0 1 {2 * axis} 0)"'
    pic.add(outlined(f'<path d="{ear}"/>', patch),
            outlined(f'<path {flip} d="{ear}"/>', WHITE),
            f'<g fill="{pink}"><path d="{inner}"/><path {flip} d="{inner}"/></g>')
    head = ("M 96 28 C 134 28 149 48 147 84 C 146 106 143 120 140 134 "
            "L 52 134 C 49 120 46 106 45 84 C 43 48 58 28 96 28 Z")
    # Black patches, kept off the eyes so that shut eyes still show.
    patches = ("M 40 40 C 60 30 82 30 88 44 C 92 54 78 60 70 66 "
               "C 60 74 52 92 40 96 Z "
               "M 150 96 C 140 96 128 104 130 116 C 132 128 146 128 152 124 Z "
               "M 112 30 C 118 42 132 50 150 48 L 150 24 Z")
    pic.add(outlined(f'<path d="{head}"/>', WHITE),
            f'<path {pic.clip("head", head)} d="{patches}" fill="{patch}"/>',
            outlined(f'<path d="{head}"/>', "none"),
            eyes(look, (75, 87), (117, 87), "#6b4423", 15))
    # Muzzle with nostrils and the mouth's left end, closed in every look.
    pic.add(outlined('<ellipse cx="96" cy="148" rx="50" ry="27"/>', pink),
            outlined("<ellipse cx='76' cy='142' rx='6' ry='9' "
                     "transform='rotate(-20 76 142)'/>"
                     "<ellipse cx='116' cy='142' rx='6' ry='9' "
                     "transform='rotate(20 116 142)'/>", "#9b4257", DETAIL),
            lines("M 74 164 Q 84 170 98 167"))
    if look == "mouth_open":
        open_mouth(pic, "M 98 166 C 101 153 127 151 127 162 C 127 173 103 175 98 166 Z",
                   f'<ellipse cx="114" cy="173" rx="11" ry="7" fill="{TONGUE}"/>')
        x0, y0, x1, y1 = COW_LIP_WINDOW
        window = pic.clip("window", f"M 0 0 H {SIZE} V {SIZE} H 0 Z "
                          f"M {x0} {y0} H {x1} V {y1} H {x0} Z", "evenodd")
        pic.body = [f'<g {window}>{"".join(pic.body)}</g>']
    else:
        pic.add(lines("M 98 167 Q 110 165 118 160"))
    return pic.svg()


ANIMALS = {"cat": cat, "lion": lion, "dog": dog, "cow": cow}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: animals.py OUTDIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, draw in ANIMALS.items():
        for look in LOOKS:
            with open(os.path.join(out, f"{name}_{look}.svg"), "w") as f:
                f.write(draw(look))


if __name__ == "__main__":
    main()

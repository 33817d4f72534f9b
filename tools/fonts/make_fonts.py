#!/usr/bin/python3
"""Builds the movie's three fonts from Debian's font packages.

caption: GNU Unifont (fonts-unifont) cut down to the characters the
  captions use, with every lower-case letter drawn as its capital, spaced
  by its ink rather than on Unifont's fixed half-em cells, and with a line
  height that fits the caption boxes.
score, splash: DejaVu Sans (fonts-dejavu-core), cut down.

Each font gets its own family name, so nothing can mistake it for the
original and the program asks for it by that name alone.
"""
import logging
import sys
import unicodedata
from pathlib import Path

from fontTools import subset
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

UNIFONT = Path("/usr/share/fonts/opentype/unifont/unifont.otf")
DEJAVU_SANS = Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")


def span(first, last):
    return set(range(first, last + 1))


ASCII = span(0x20, 0x7E)
LATIN1 = span(0xA0, 0xFF)
CYRILLIC = span(0x0400, 0x045F)  # А to я, ё and the other basic Cyrillic letters
PUNCTUATION = (span(0x2010, 0x2015)  # hyphens and dashes
               | span(0x2018, 0x201F)  # quotes
               | {0x2022, 0x2026, 0x2039, 0x203A, 0x2116})  # • … ‹ › №

# The capital of each lower-case letter where Unicode has no one-letter
# capital in the font's range (ß) or outside Latin-1 (ÿ).
EXTRA_CAPITALS = {0x00DF: 0x1E9E, 0x00FF: 0x0178}


def set_names(font, family, postscript, version_note):
    """Replaces every naming record that could present the old name."""
    name = font["name"]
    keep = {0, 5, 13, 14}  # copyright, version and licence stay as they were
    name.names = [n for n in name.names if n.nameID in keep]
    for platform, encoding, lang in {(n.platformID, n.platEncID, n.langID) for n in name.names}:
        for name_id, text in ((1, family), (2, "Regular"), (3, f"{family} Regular; {version_note}"),
                              (4, family), (6, postscript), (16, family), (17, "Regular")):
            name.setName(text, name_id, platform, encoding, lang)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        for key, value in (("FullName", family), ("FamilyName", family)):
            if hasattr(top, key):
                setattr(top, key, value)
    font["OS/2"].fsSelection = (font["OS/2"].fsSelection & ~0b1100001) | 0b1000000  # regular


def subset_font(path, unicodes, drop_layout=False):
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = False
    options.glyph_names = True
    # fontTools 4.38 rejects a Unicode range bit that Unifont sets; the
    # ranges are a hint for font pickers, which this program has none of.
    options.prune_unicode_ranges = False
    if drop_layout:
        options.layout_features = []
        options.drop_tables += ["GSUB", "GPOS", "GDEF"]
    # Keeping the source's timestamps makes a rerun produce the same bytes.
    font = TTFont(str(path), recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(unicodes))
    subsetter.subset(font)
    return font


def space_by_ink(font, pixel, blank_advance):
    """Gives every glyph half a pixel of room on either side of its ink.

    Unifont draws each letter on a fixed cell of half an em with about two
    pixels between letters, which makes labels run into the score fields
    beside them; spaced by their ink, capitals take about 0.44 em and
    narrow marks (: . ! I) less. Outlines are moved, never reshaped, so the
    pixels stay square.
    """
    glyph_set = font.getGlyphSet()
    char_strings = font["CFF "].cff.topDictIndex[0].CharStrings
    hmtx = font["hmtx"]
    half = pixel // 2
    for name in font.getGlyphOrder():
        bounds_pen = BoundsPen(glyph_set)
        glyph_set[name].draw(bounds_pen)
        old = char_strings[name]
        if bounds_pen.bounds is None:
            advance, shift = blank_advance, 0
        else:
            x_min, _, x_max, _ = bounds_pen.bounds
            advance, shift = int(x_max - x_min) + 2 * half, half - int(x_min)
        nominal = getattr(old.private, "nominalWidthX", 0)
        pen = T2CharStringPen(advance - nominal, None)
        old.draw(TransformPen(pen, (1, 0, 0, 1, shift, 0)))
        char_strings[name] = pen.getCharString(private=old.private, globalSubrs=old.globalSubrs)
        hmtx[name] = (advance, half if bounds_pen.bounds is not None else 0)


def make_caption(out):
    source = TTFont(str(UNIFONT))
    cmap = source.getBestCmap()
    wanted = ASCII | LATIN1 | CYRILLIC | PUNCTUATION
    capital_of = {}
    for cp in sorted(wanted):
        ch = chr(cp)
        if unicodedata.category(ch) != "Ll" or cp == 0x00B5:  # µ is a unit sign here
            continue
        upper = EXTRA_CAPITALS.get(cp)
        if upper is None:
            up = ch.upper()
            if len(up) != 1 or up == ch or unicodedata.category(up) != "Lu":
                continue
            upper = ord(up)
        if upper in cmap:
            capital_of[cp] = upper
    drawn = (wanted - set(capital_of)) | set(capital_of.values())
    missing = sorted(cp for cp in drawn if cp not in cmap)
    if missing:
        sys.exit("make_fonts: Unifont lacks " + " ".join(f"U+{cp:04X}" for cp in missing))

    font = subset_font(UNIFONT, drawn, drop_layout=True)
    for table in font["cmap"].tables:
        if table.isUnicode():
            for lower, upper in capital_of.items():
                table.cmap[lower] = table.cmap[upper]

    space_by_ink(font, pixel=4, blank_advance=16)  # 64 units an em, 16 pixels an em

    # Unifont's line is a whole em (ascent 56, descent 8 of 64 units) with
    # room for lower-case ascenders and accents on capitals. The captions
    # are all capitals and their boxes hold lines of just under 0.8 em, so
    # the line is cut to 50 units around the 40-unit capitals; the tails of
    # Д, Ц and Щ and accents above capitals reach a little past it.
    ascent, descent = 44, 6
    font["hhea"].ascent, font["hhea"].descent, font["hhea"].lineGap = ascent, -descent, 0
    os2 = font["OS/2"]
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
    os2.fsSelection |= 1 << 7  # use the typographic metrics above
    set_names(font, "Dorvelinka Caption", "DorvelinkaCaption-Regular",
              "capitals only, cut down for Dorvelinka")
    font.save(str(out))
    return len(capital_of)


def make_sans(out, family, postscript, unicodes):
    font = subset_font(DEJAVU_SANS, unicodes)
    set_names(font, family, postscript, "cut down for Dorvelinka")
    font.save(str(out))


def main():
    # Unifont's odd timestamps and its FontForge table only make noise.
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    if len(sys.argv) != 2:
        sys.exit("usage: make_fonts.py OUTPUT_DIR")
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    folded = make_caption(out / "dorvelinka-caption.otf")
    make_sans(out / "dorvelinka-score.ttf", "Dorvelinka Score", "DorvelinkaScore-Regular",
              ASCII | LATIN1 | CYRILLIC | PUNCTUATION)
    make_sans(out / "dorvelinka-splash.ttf", "Dorvelinka Splash", "DorvelinkaSplash-Regular",
              ASCII | CYRILLIC | PUNCTUATION)
    print(f"make_fonts: wrote 3 fonts to {out} ({folded} lower-case letters drawn as capitals)")


if __name__ == "__main__":
    main()

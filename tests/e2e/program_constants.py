"""Constants of the program that the end-to-end tests need, read from the
one place in the source where each is written, so that no test spells them
a second time."""

import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def _constant(source, name):
    """The value of `constexpr ... name = value;` in `source`: a string or a number."""
    with open(os.path.join(ROOT, source), encoding="utf-8") as f:
        found = re.search(rf"\b{name}\s*=\s*([^;]+);", f.read())
    if not found:
        raise LookupError(f"{name} is not in {source}")
    value = found.group(1).strip()
    return value.strip('"') if value.startswith('"') else float(value.replace("'", ""))


# The store: <data home>/DATA_DIR_NAME/STORE_FILE.
DATA_DIR_NAME = _constant("app/desktop_program.cpp", "kDataDirName")
STORE_FILE = _constant("game/game_constants.hpp", "kStoreName") + ".json"

SHOW_INTERVAL_MS = _constant("game/game_constants.hpp", "SHOW_INTERVAL_MS")
AD_RESHOW_DELAY_MS = _constant("adpanel/ad_panel_constants.hpp", "AD_RESHOW_DELAY_MS")

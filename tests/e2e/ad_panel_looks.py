"""What the advertisement panel looks like on the screen: the strip holds
the page's colour, the close button its black box."""

import ad_fixtures as ad
from session import colour_distance


def strip_samples(session, step=16):
    """Pixels all over the strip (stage y 624 to 768)."""
    x, y, w, h = ad.STRIP
    sx, sy = session.to_screen(x, y)
    # Skip the page's white captions: keep clear of the links' text.
    return session.screen.grab(sx, sy, w, h).region(sx, sy + 60, w, h - 60, step)


def page_share(session):
    """How much of the strip shows the advertisement page, 0 to 1."""
    samples = strip_samples(session)
    return sum(1 for p in samples if colour_distance(p, ad.PAGE_COLOUR) <= 8) / len(samples)


def close_button_shown(session):
    return all(session.stage_pixel(*p) == (0, 0, 0) for p in ad.CLOSE_FILL_POINTS)


def panel_shown(session):
    return page_share(session) > 0.98 and close_button_shown(session)


def panel_hidden(session):
    return page_share(session) == 0 and not any(session.stage_pixel(*p) == (0, 0, 0)
                                                for p in ad.CLOSE_FILL_POINTS)

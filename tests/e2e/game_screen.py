"""What a player sees and where: the places on the stage the tests look at
and click, and a watcher for the four animal squares."""

import signal
import time

from program_constants import SHOW_INTERVAL_MS
from session import Failure, check, colour_distance, hex_colour, log, wait_until

TICK = 1 / 24  # one frame tick, s
SHOW_INTERVAL = SHOW_INTERVAL_MS / 1000  # between two animals of a showing, s

# --- main menu (stage coordinates) ---
BACKDROP_POINT = (500, 220)
BACKDROP = hex_colour("ffffcd")
TITLE_BOX = (134, 45, 778, 100)
TITLE_LIGHT = hex_colour("ca935b")
TITLE_DARK = hex_colour("7d2a32")
NEW_GAME = (249, 348)            # middle of the button
CONTINUE = (789, 348)
NEW_GAME_FILL_POINT = (95, 308)  # inside the box, clear of the caption
CONTINUE_FILL_POINT = (635, 308)
FILL_NORMAL = hex_colour("feffc2")
FILL_HIGHLIGHT = hex_colour("ffff95")
AWAY = (500, 480)                # on the menu's backdrop, over nothing
MENU_BEST_FIELD = (531, 555, 306, 72)
TEXT_COLOUR = hex_colour("ba774f")

# --- game screen ---
SQUARES = {  # left, top of each 200 x 200 animal square
    "cat": (485, 187),
    "lion": (758, 187),
    "dog": (485, 447),
    "korova": (758, 447),
}
SQUARE_SIZE = 199
MENU_BUTTON = (220, 152)
MENU_BUTTON_BOX = (120, 127, 200, 50)  # fill and caption, lit under the pointer
OFF_THE_SQUARES = (300, 650)            # over nothing on the game screen
SCORE_FIELD = (188, 1, 247, 70)
GAME_BEST_FIELD = (776, 1, 247, 70)
MESSAGE_BOX = (22, 247, 394, 156)
# Frame ticks from the one that starts an animation to the first one whose
# picture differs from the resting one: the cat keeps its neutral picture for
# five more frames; the others change at once.
HIDDEN_START_TICKS = {"cat": 5, "lion": 0, "dog": 0, "korova": 0}
# Frame ticks from the start of an animation to its last frame, where the
# showing hands the turn over (movie/frames.hpp: each last frame less one).
ANIMATION_TICKS = {"cat": 17, "lion": 37, "dog": 17, "korova": 38}
LONGEST_ANIMATION = max(ANIMATION_TICKS.values()) * TICK
# Animals whose animation shows for over 1.5 s from its first visible
# change (the cat's and the dog's for under 0.6 s): a stall right after it
# is seen to begin leaves well over a second of it.
LONG_ANIMALS = ("lion", "korova")


def text_pixels(image, box_on_screen, colour=TEXT_COLOUR, tolerance=60):
    """Screen points of a box close to the text colour (smoothed edges too)."""
    x, y, w, h = box_on_screen
    points = []
    for py in range(y, y + h):
        for px in range(x, x + w):
            if colour_distance(image.pixel(px, py), colour) <= tolerance:
                points.append((px, py))
    return points


def count_colour(image, box_on_screen, colour, tolerance=12, step=1):
    x, y, w, h = box_on_screen
    return sum(1 for py in range(y, y + h, step) for px in range(x, x + w, step)
               if colour_distance(image.pixel(px, py), colour) <= tolerance)


def square_middle(animal):
    x, y = SQUARES[animal]
    return x + SQUARE_SIZE // 2, y + SQUARE_SIZE // 2


class Looks:
    """Crops of stage rectangles, for 'same as before' and 'changed'."""

    def __init__(self, session):
        self.session = session

    def crop(self, box):
        x, y, w, h = box
        sx, sy = self.session.to_screen(x, y)
        return self.session.screen.grab(sx, sy, w, h).region(sx, sy, w, h)

    def wait_for_change(self, box, before, timeout=1.5, what="a change"):
        return wait_until(lambda: (c := self.crop(box)) != before and c, timeout, what)

    def wait_for_look(self, box, look, timeout=1.5, what="the expected look"):
        wait_until(lambda: self.crop(box) == look, timeout, what)


class Start:
    """An animal square seen to start changing, between two looks."""

    def __init__(self, animal, seen_after, seen_by):
        self.animal = animal
        self.seen_after = seen_after  # the last look without the change began then
        self.seen_by = seen_by        # the first look with it had ended by then

    @property
    def hidden_ticks(self):
        return HIDDEN_START_TICKS[self.animal]

    @property
    def seen(self):
        return (self.seen_after + self.seen_by) / 2

    @property
    def first_frame(self):
        """When the animation's first frame was drawn (as far as we saw)."""
        return self.seen - self.hidden_ticks * TICK

    @property
    def ends(self):
        """When the clip is back at rest on its first frame."""
        return self.first_frame + ANIMATION_TICKS[self.animal] * TICK

    def __repr__(self):
        return f"{self.animal}@{self.seen_by:.3f}"


def check_gap(earlier, later, expected, tolerance, what):
    """`later`'s first frame came `expected` s after `earlier`'s, within
    `tolerance`, as far as the looks tell: each lies between the last look
    without it and the first with it, however far apart a busy machine
    left those looks."""
    least = (later.seen_after - later.hidden_ticks * TICK) - (earlier.seen_by - earlier.hidden_ticks * TICK)
    most = (later.seen_by - later.hidden_ticks * TICK) - (earlier.seen_after - earlier.hidden_ticks * TICK)
    check(least - tolerance <= expected <= most + tolerance,
          f"{what}: the {later.animal} came {least:.3f} to {most:.3f} s after the {earlier.animal}, "
          f"not {expected:.3f} s")


def stall_mid_animation(session, squares, looks, program, start, seconds):
    """Stops the program (SIGSTOP) right after `start` was seen to begin,
    for `seconds`, and moves the pointer onto the Menu button meanwhile.
    Once the button shows lit, the program has woken, taken the move and
    drawn again: no animal may have started at once then (replayed frame
    and timer ticks), and a lion's or cow's animation, which had well over
    a second to go, must still be playing (replayed ticks would have ended
    it). Returns the stall as measured here."""
    plain = looks.crop(MENU_BUTTON_BOX)
    stopped = time.monotonic()
    program.process.send_signal(signal.SIGSTOP)
    session.move_to(*MENU_BUTTON)
    time.sleep(seconds)
    program.process.send_signal(signal.SIGCONT)
    stall = time.monotonic() - stopped
    log(f"stopped {stall:.1f} s while the {start.animal} played")
    looks.wait_for_change(MENU_BUTTON_BOX, plain, timeout=5, what="the Menu button lit after the stall")
    new, moving = squares.look()
    check(not new, f"animals started at once after the stall: {new}")
    if start.animal in LONG_ANIMALS:
        check(start.animal in moving, f"the {start.animal}'s animation jumped to its end after the stall")
    session.move_to(*OFF_THE_SQUARES)
    return stall


class Squares:
    """Watches the four animal squares against their resting pictures."""

    # The same picture is drawn to the same pixels every time, so a square
    # has changed when its rows differ from its resting rows. A few rows
    # must differ, not one, so that a stray pixel does not count.
    CHANGED_ROWS = 3

    def __init__(self, session, audio_clock=None):
        self.session = session
        self.audio_clock = audio_clock
        left = min(x for x, _ in SQUARES.values())
        top = min(y for _, y in SQUARES.values())
        right = max(x for x, _ in SQUARES.values()) + SQUARE_SIZE
        bottom = max(y for _, y in SQUARES.values()) + SQUARE_SIZE
        self.area = (left, top, right - left, bottom - top)
        self.resting = None
        self.changed = set()
        self.last_look = time.monotonic()
        self.starts = []

    def _grab(self):
        x, y, w, h = self.area
        sx, sy = self.session.to_screen(x, y)
        image = self.session.screen.grab(sx, sy, w, h)
        return image

    def _samples(self, image, animal):
        x, y = self.session.to_screen(*SQUARES[animal])
        return image.rows(x, y, SQUARE_SIZE, SQUARE_SIZE)

    def remember_resting(self):
        """The squares as they look now, all animals at rest."""
        image = self._grab()
        self.resting = {a: self._samples(image, a) for a in SQUARES}
        self.changed = set()
        self.last_look = time.monotonic()

    def _changed_now(self, image):
        out = set()
        for animal in SQUARES:
            now = self._samples(image, animal)
            rest = self.resting[animal]
            moved = sum(1 for a, b in zip(now, rest) if a != b)
            if moved >= self.CHANGED_ROWS:
                out.add(animal)
        return out

    def look(self):
        """One look; returns the squares that started changing since the last."""
        began = time.monotonic()
        image = self._grab()
        ended = time.monotonic()
        if self.audio_clock:
            self.audio_clock.note(ended)
        now = self._changed_now(image)
        new = [Start(a, self.last_look, ended) for a in sorted(now - self.changed)]
        self.changed = now
        self.last_look = began
        self.starts.extend(new)
        return new, now

    def wait_for_start(self, timeout, what, alone=True):
        """The next square to start changing. Exactly one may start; when
        `alone`, no other square may be moving then either."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            new, now = self.look()
            if new:
                check(len(new) == 1 and (len(now) == 1 or not alone),
                      f"{what}: expected one animal to start moving, saw {sorted(now)} moving")
                return new[0]
            time.sleep(0.002)
        raise Failure(f"{what}: no animal started moving within {timeout:.1f} s")

    def idle(self, seconds):
        """Keeps looking (and noting the sound file) for a while; returns any starts."""
        seen = []
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            new, _ = self.look()
            seen.extend(new)
            time.sleep(0.003)
        return seen

    def follow_showing(self, length, first_within, seen=(), stall=None):
        """Watches a showing of `length` animals as a child would and returns
        the sequence; `seen` are its starts already watched. `stall(start)`,
        called as each start is seen, may stop the program for a while and
        returns for how long (s). The turn is the player's once the last
        animation has reached its last frame."""
        sequence = [st.animal for st in seen]
        previous = seen[-1] if seen else None
        paused = 0.0
        for k in range(len(sequence), length):
            timeout = first_within if k == 0 else SHOW_INTERVAL + 0.6 + paused
            start = self.wait_for_start(timeout, f"animal {k + 1} of {length} in the showing")
            if sequence:
                # A stall is not made up for: the next animal comes one
                # period plus the stall later.
                check_gap(previous, start, SHOW_INTERVAL + paused, 0.25 if paused else 0.15, "the showing's rhythm")
                check(start.animal != previous.animal, "an animal followed itself")
            paused = stall(start) if stall else 0.0
            sequence.append(start.animal)
            previous = start
        hand_over = previous.seen_by - previous.hidden_ticks * TICK + LONGEST_ANIMATION + paused + 0.15
        extra = self.idle(max(0.0, hand_over - time.monotonic()))
        check(not extra, f"more animals shown than the {length} expected: {extra}")
        log(f"showing of {length}: {sequence}")
        return sequence

    def tap(self, animal):
        """Clicks an animal and waits to see its animation start. Like a
        child, it lets the animal finish an animation still playing first."""
        playing = [st.ends for st in self.starts if st.animal == animal]
        if playing:
            self.idle(max(0.0, playing[-1] + 2 * TICK - time.monotonic()))
        self.look()
        click = self.session.start_click(*square_middle(animal))
        start = self.wait_for_start(1.0, f"the tapped {animal}", alone=False)
        click.wait(10)
        check(start.animal == animal, f"tapped the {animal}, but the {start.animal} moved")
        return start


def tap_back(squares, sequence):
    """Taps the animals of a showing back in order; returns the starts seen."""
    return [squares.tap(animal) for animal in sequence]


def wait_for_fill(session, point, colour, what, timeout=1.0):
    wait_until(lambda: colour_distance(session.stage_pixel(*point), colour) <= 2, timeout,
               f"{what} (fill #{'%02x%02x%02x' % colour}, found {session.stage_pixel(*point)})")


def wait_for_menu(session, timeout=10):
    wait_until(lambda: colour_distance(session.stage_pixel(*BACKDROP_POINT), BACKDROP) <= 2
               and colour_distance(session.stage_pixel(*NEW_GAME_FILL_POINT), FILL_NORMAL) <= 2,
               timeout, "the main menu")


def has_text(session, box):
    x, y = session.to_screen(*box[:2])
    area = (x, y, box[2], box[3])
    return len(text_pixels(session.screen.grab(*area), area, TEXT_COLOUR, tolerance=40)) > 30


def open_game_screen(session, squares, looks, button=NEW_GAME):
    """Clicks New game (or Continue); returns when the click began and when
    the game screen was first seen, with the animals' resting looks
    remembered."""
    session.move_to(*AWAY)
    # The game screen is there once the cat's square is no longer backdrop.
    cat = square_middle("cat")
    clicking = time.monotonic()
    click = session.start_click(*button)
    # A generous wait: how quickly the program answers is the desktop
    # bench's figure; here it only has to come.
    wait_until(lambda: colour_distance(session.stage_pixel(*cat), BACKDROP) > 8, 5, "the game screen")
    shown = time.monotonic()
    click.wait(10)
    time.sleep(0.1)
    squares.remember_resting()
    return clicking, shown

"""Finding the animals' voices in the sound the program played.

SDL's disk driver writes exactly what the sound card would have played: 16-bit
stereo at 44.1 kHz, one callback buffer at a time, as the buffers are pulled.
The mixer starts a voice at the start of the buffer it is mixing next, so a
voice begins on a buffer boundary; we find it there by subtracting the voice's
own waveform at each boundary near where we expect it and keeping the one
that takes the most sound away. Other voices still sounding (the lion's and
the cow's outlast the show interval) are left in the remainder and do not
disturb the match.

The reference waveforms are the game's MP3 files decoded by lame. lame drops
the 529-sample decoder delay that our decoder keeps (it plays whole MP3
frames), so that delay is put back in front.
"""

import array
import os
import subprocess
import tempfile
import wave

RATE = 44100
BUFFER_FRAMES = 1024
DECODER_DELAY = 529
VOICE_FILES = {"cat": "cat.mp3", "lion": "lion.mp3", "dog": "dog.mp3", "korova": "cow.mp3"}
# The part of a voice compared: long enough to be unmistakable.
MATCH_FRAMES = 16384
# Compare every n-th sample: the waveforms are smooth enough that this
# loses nothing, and it keeps pure Python quick.
MATCH_STEP = 3
# Near-silence below this (of 32767) is not yet "voice energy".
ENERGY_THRESHOLD = 300


def load_voices(assets_dir):
    voices = {}
    with tempfile.TemporaryDirectory() as tmp:
        for animal, name in VOICE_FILES.items():
            wav = os.path.join(tmp, animal + ".wav")
            subprocess.run(["lame", "--quiet", "--decode", os.path.join(assets_dir, name), wav], check=True)
            with wave.open(wav) as w:
                assert w.getnchannels() == 2 and w.getsampwidth() == 2 and w.getframerate() == RATE
                samples = array.array("h", w.readframes(w.getnframes()))
            voices[animal] = array.array("h", [0] * (2 * DECODER_DELAY)) + samples
    return voices


def first_energy(samples, start=0, limit=None):
    """Frame index of the first sample at or above the threshold."""
    end = len(samples) if limit is None else min(len(samples), 2 * limit)
    for i in range(2 * start, end):
        if abs(samples[i]) >= ENERGY_THRESHOLD:
            return i // 2
    return None


def load_capture(path):
    capture = array.array("h")
    with open(path, "rb") as f:
        capture.frombytes(f.read())
    if capture.itemsize != 2:
        raise ValueError("unexpected sample size")
    return capture


def explained(capture, voice, start):
    """How much of the voice's energy taking it away at `start` removes from
    the sound: 1 when the voice is there exactly (whatever else sounds with
    it), about -1 when it is not."""
    n = min(MATCH_FRAMES * 2, len(voice), len(capture) - 2 * start)
    if n <= 0:
        return -1.0
    cross = ref = 0
    base = 2 * start
    for i in range(0, n, MATCH_STEP):
        v = voice[i]
        cross += capture[base + i] * v
        ref += v * v
    return (2 * cross - ref) / ref if ref else -1.0


def find_voice(capture, voice, around_frame, reach_frames):
    """(start frame, explained fraction) of the best buffer boundary near `around_frame`."""
    first = max(0, (around_frame - reach_frames) // BUFFER_FRAMES)
    last = (around_frame + reach_frames) // BUFFER_FRAMES
    best = (None, -1.0)
    for block in range(first, last + 1):
        start = block * BUFFER_FRAMES
        fraction = explained(capture, voice, start)
        if fraction > best[1]:
            best = (start, fraction)
    return best


class AudioClock:
    """When each part of the sound file was written, from the file's size as
    the test watched it grow. The program pulls a buffer and writes it at
    once, so the time a frame was written is the time it was played."""

    def __init__(self, path):
        self.path = path
        self.samples = []  # (monotonic time, bytes written), at each change

    def note(self, now):
        try:
            size = os.path.getsize(self.path)
        except OSError:
            return
        if not self.samples or size != self.samples[-1][1]:
            self.samples.append((now, size))

    def frames(self):
        return self.samples[-1][1] // 4 if self.samples else 0

    def frame_at(self, t):
        """Frames written by time `t`."""
        written = 0
        for when, size in self.samples:
            if when > t:
                break
            written = size // 4
        return written

    def time_of(self, frame):
        """(earliest, latest) time at which `frame` was written."""
        previous = None
        for when, size in self.samples:
            if size // 4 > frame:
                return (previous if previous is not None else when, when)
            previous = when
        return None


def check_voices_with_animations(starts, capture_path, audio_clock, assets_dir, tick, log, check):
    """Each animation seen on screen has its animal's voice in the captured
    sound, starting within one frame tick of the animation.

    What is compared, per start: the time the voice's first sample was
    played (the sound file's write time of its first buffer) with the time
    the animation's first frame was drawn (seen by the watcher, less the
    frames a clip shows before its picture changes). The game starts the
    voice and the animation in the same handler; the animation's first frame
    is drawn at the next frame tick, the voice is mixed into the next audio
    buffer. So the picture comes 0 to 1 frame tick after the call, the sound
    0 to 1 buffer after it, and the difference lies within
    [-buffer, +tick]. On top of that we allow for how exactly each side was
    measured: half the watcher's window between two looks, half the gap
    between two readings of the file's size, and one screen refresh of GTK
    (17 ms) for the drawing itself.
    """
    voices = load_voices(assets_dir)
    capture = load_capture(capture_path)
    buffer_s = BUFFER_FRAMES / RATE
    results = []
    for st in starts:
        hidden = st.hidden_ticks * tick
        first_frame = st.seen - hidden
        # The handler ran within the frame tick before the first frame.
        expected = audio_clock.frame_at(first_frame - tick / 2)
        start, fraction = find_voice(capture, voices[st.animal], expected, int(0.4 * RATE))
        # Where three voices overlap the mix saturates and the match drops
        # (to about 0.75 seen); a voice that is not there gives about -1.
        check(start is not None and fraction > 0.5,
              f"the {st.animal}'s voice is not in the sound near {expected / RATE:.2f} s (best match {fraction:.2f})")
        written = audio_clock.time_of(start)
        check(written is not None, f"no time known for sound frame {start}")
        played = (written[0] + written[1]) / 2
        lag = first_frame - played
        slack = (st.seen_by - st.seen_after) / 2 + (written[1] - written[0]) / 2 + 0.017
        lead = first_energy(voices[st.animal], limit=RATE) / RATE
        results.append((st, lag, slack, fraction, lead))
        log(f"  {st.animal:7s} voice at {start / RATE:7.3f} s (match {fraction:.3f}); animation "
            f"{lag * 1000:+6.1f} ms after it (allowed {-(buffer_s + slack) * 1000:.0f}..{(tick + slack) * 1000:.0f}); "
            f"audible from {lead * 1000:.0f} ms into the voice")
    for st, lag, slack, _, _ in results:
        check(-(buffer_s + slack) <= lag <= tick + slack,
              f"the {st.animal}'s animation came {lag * 1000:+.1f} ms after its voice: not within one frame tick")
    return results

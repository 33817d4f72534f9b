#!/usr/bin/python3
"""Measures the animal voices the way a child hears them on a tablet.

For each voice (an MP3 as the game ships it, or a WAV straight from
voice_synth) it prints:
  band    speech-band loudness: the 400-4000 Hz part (sox's sinc band-pass)
          over the voiced 20 ms windows, power-averaged, dBFS. A window is
          voiced when its full-band level is within 30 dB of the voice's
          loudest window. A small speaker plays little outside this band.
  alt     the same loudness under other common choices of "voiced" (within
          20 dB of the loudest band window; full-band level above -40 dBFS)
          and as the median window, so a match does not hang on one choice
  >300Hz  the share of the voice's energy above 300 Hz, in per cent
  peak    the largest sample, dBFS
  onset   when the voice first reaches -60 dBFS, in ms
  tail    the loudest 20 ms window (full band) from 2.3 s on, dBFS
  events  the loud stretches (5 ms windows within 20 dB of the loudest),
          as start-end in ms: the dog's barks, the lion's grunts
Times are on the game's clock: an MP3 is decoded by lame, and the 529
samples of decoder delay that lame drops and the game plays are put back,
so 0 ms is the moment the game starts the sound. A WAV is taken as it is.

Usage:
  measure.py [FILE...]        report (default: movie/assets/voices/*.mp3)
  measure.py --gain DB FILE   print the gain in dB that brings FILE's
                              speech-band loudness to DB (used by generate)
Needs lame and sox (scripts/install-deps).
"""
import array
import math
import os
import statistics
import subprocess
import sys
import tempfile

RATE = 44100
WINDOW = 882            # 20 ms
SHORT = 220             # 5 ms, for finding barks and grunts
DECODER_DELAY = 529     # what the game's decoder plays and lame drops
VOICED_RANGE_DB = 30
TAIL_FROM_S = 2.3
ANIMALS = ("cat", "lion", "dog", "cow")
HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "movie", "assets", "voices")


def db(power):
    return 10 * math.log10(power) if power > 0 else -200.0


def sox_mono(path, *effect):
    """The file as mono floats in [-1, 1], through a sox effect if given.
    Float output, so sox adds no dither and a rerun gives the same figures."""
    out = subprocess.run(["sox", path, "-t", "f32", "-c", "1", "-"] + list(effect),
                         check=True, capture_output=True).stdout
    samples = array.array("f")
    samples.frombytes(out)
    return samples


def load(path, tmp):
    """(full band, 400-4000 Hz band, above 300 Hz), each on the game's clock."""
    wav, lead = path, 0
    if path.endswith(".mp3"):
        wav = os.path.join(tmp, os.path.basename(path) + ".wav")
        subprocess.run(["lame", "--quiet", "--decode", path, wav], check=True)
        lead = DECODER_DELAY
    pad = array.array("f", [0.0] * lead)
    return (pad + sox_mono(wav), pad + sox_mono(wav, "sinc", "400-4000"),
            pad + sox_mono(wav, "sinc", "300"))


def window_powers(samples, size):
    return [sum(x * x for x in samples[s:s + size]) / size
            for s in range(0, len(samples) - size + 1, size)]


def band_loudness(full, band):
    """Speech-band loudness over the voiced windows, dBFS (power mean)."""
    f, b = window_powers(full, WINDOW), window_powers(band, WINDOW)
    loudest = max(f)
    voiced = [pb for pf, pb in zip(f, b) if pf > 0 and db(pf) >= db(loudest) - VOICED_RANGE_DB]
    return db(sum(voiced) / len(voiced))


def alternatives(full, band):
    f, b = window_powers(full, WINDOW), window_powers(band, WINDOW)
    top = max(b)
    near_top = [pb for pb in b if db(pb) >= db(top) - 20]
    above = [pb for pf, pb in zip(f, b) if db(pf) >= -40]
    loudest = max(f)
    voiced = [pb for pf, pb in zip(f, b) if db(pf) >= db(loudest) - VOICED_RANGE_DB]
    return (db(sum(near_top) / len(near_top)), db(sum(above) / len(above)),
            statistics.median(db(pb) for pb in voiced))


def events(full):
    """Loud stretches, (start ms, end ms), from 5 ms windows within 20 dB of
    the loudest; gaps under 15 ms are bridged."""
    p = window_powers(full, SHORT)
    floor = db(max(p)) - 20
    spans = []
    for i, pw in enumerate(p):
        if db(pw) < floor:
            continue
        start, end = i * SHORT, (i + 1) * SHORT
        if spans and start - spans[-1][1] < 0.015 * RATE:
            spans[-1][1] = end
        else:
            spans.append([start, end])
    return [(1000 * s / RATE, 1000 * e / RATE) for s, e in spans]


def measure(path, tmp):
    full, band, high = load(path, tmp)
    peak = max(abs(x) for x in full)
    onset = next((i for i, x in enumerate(full) if abs(x) >= 10 ** (-60 / 20)), None)
    tail = window_powers(full[int(TAIL_FROM_S * RATE):], WINDOW)
    total = sum(x * x for x in full)
    return {
        "band": band_loudness(full, band),
        "alt": alternatives(full, band),
        "high": 100 * sum(x * x for x in high) / total if total else 0.0,
        "peak": 20 * math.log10(peak) if peak > 0 else -200.0,
        "onset": None if onset is None else 1000 * onset / RATE,
        "tail": db(max(tail)) if tail else None,
        "events": events(full),
        "length": len(full),
    }


def report(paths):
    with tempfile.TemporaryDirectory() as tmp:
        results = {p: measure(p, tmp) for p in paths}
    print(f"{'voice':8} {'band':>6} {'alt: 20dB  >-40  median':>24} {'>300Hz':>7} "
          f"{'peak':>6} {'onset':>6} {'tail':>6}  samples  events (ms)")
    for p, r in results.items():
        alt = "  ".join(f"{a:5.1f}" for a in r["alt"])
        tail = "-" if r["tail"] is None else f"{r['tail']:6.1f}"
        spans = " ".join(f"{s:.0f}-{e:.0f}" for s, e in r["events"])
        onset = "-" if r["onset"] is None else f"{r['onset']:.0f}"
        print(f"{os.path.basename(p):8} {r['band']:6.1f}   {alt:>20} {r['high']:6.0f}% "
              f"{r['peak']:6.1f} {onset:>6} {tail:>6}  {r['length']:7d}  {spans}")
    bands = [r["band"] for r in results.values()]
    if len(bands) > 1:
        print(f"speech-band spread: {max(bands) - min(bands):.1f} dB")


def main(argv):
    if len(argv) >= 1 and argv[0] == "--gain":
        if len(argv) != 3:
            sys.exit("usage: measure.py --gain DB FILE")
        with tempfile.TemporaryDirectory() as tmp:
            full, band, _ = load(argv[2], tmp)
        print(f"{float(argv[1]) - band_loudness(full, band):.4f}")
        return
    paths = argv or [os.path.join(ASSETS, f"{a}.mp3") for a in ANIMALS]
    report(paths)


if __name__ == "__main__":
    main(sys.argv[1:])

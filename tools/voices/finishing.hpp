#pragma once
// The last touches every voice gets before it is written: no DC, silent
// edges, and a fixed peak level with headroom for the MP3 encoder, whose
// output may overshoot the input's peak a little.
#include <vector>

namespace voices {

// High-pass just below the lowest voice (about 30 Hz), so no offset or
// rumble reaches the speakers.
void removeDc(std::vector<double>& track);

// Second-order Butterworth high-pass: takes away what a tablet's small
// speaker cannot play anyway, so the level that is left is what it plays.
void highPass(std::vector<double>& track, double cornerHz);

// Raised-cosine ramps over the first and last moments of the track.
void fadeEdges(std::vector<double>& track, double fadeInSeconds, double fadeOutSeconds);

// Rounds off the loudest peaks with a tanh curve: a rough voice with sharp
// peaks gets denser and louder at the same peak level, and harsher, which
// suits a roar or a bark. drive 0 leaves the track alone.
void saturate(std::vector<double>& track, double drive);

// Scales the track so its largest sample sits at peakDbfs.
void normalisePeak(std::vector<double>& track, double peakDbfs);

// Multiplies every sample by a gain given in dB.
void applyGain(std::vector<double>& track, double gainDb);

}  // namespace voices

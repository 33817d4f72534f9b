#pragma once
// The last touches every voice gets before it is written: no DC, silent
// edges, and a fixed peak level with headroom for the MP3 encoder, whose
// output may overshoot the input's peak a little.
#include <vector>

namespace voices {

// High-pass just below the lowest voice (about 30 Hz), so no offset or
// rumble reaches the speakers.
void removeDc(std::vector<double>& track);

// Raised-cosine ramps over the first and last moments of the track.
void fadeEdges(std::vector<double>& track, double fadeInSeconds, double fadeOutSeconds);

// Rounds off the loudest peaks with a tanh curve: a rough voice with sharp
// peaks gets denser and louder at the same peak level, and harsher, which
// suits a roar or a bark. drive 0 leaves the track alone.
void saturate(std::vector<double>& track, double drive);

// Scales the track so its largest sample sits at peakDbfs.
void normalisePeak(std::vector<double>& track, double peakDbfs);

}  // namespace voices

#pragma once
// One vocal gesture (a meow, a roar, a single bark, a grunt): a harmonic
// source with a pitch glide plus breath noise, both through a cascade of
// four moving formants. An animal's voice is a few segments laid on a track.
#include <array>
#include <cstdint>
#include <vector>

#include "contour.hpp"

namespace voices {

constexpr double kSampleRate = 44100.0;

struct VoiceSegment {
  double start = 0.0;   // seconds into the track
  double length = 0.0;  // seconds; every contour runs on the segment's own clock
  Contour pitch;        // fundamental, Hz
  Contour loudness;     // linear, 0 to 1
  Contour tilt;         // spectral slope of the source: harmonic k at k^-tilt
  Contour breath;       // noise level relative to the voiced source
  std::array<Contour, 4> formants;    // centre frequencies, Hz
  std::array<Contour, 4> bandwidths;  // Hz
  double vibratoHz = 0.0;
  double vibratoDepth = 0.0;    // fraction of the pitch
  double jitter = 0.0;          // random pitch wobble, fraction of the pitch
  double shimmer = 0.0;         // random loudness wobble, fraction
  double roughnessHz = 25.0;    // how fast jitter and shimmer wobble: higher is harsher
  double subharmonic = 0.0;     // level of a voice an octave down: a growl
  double breathPulsing = 0.0;   // 0 steady noise, 1 noise only in the source's pulses
  std::uint32_t seed = 1;
};

// Adds the segment into track (mono, kSampleRate); samples beyond the
// track's end are dropped.
void renderSegment(const VoiceSegment& segment, std::vector<double>& track);

}  // namespace voices

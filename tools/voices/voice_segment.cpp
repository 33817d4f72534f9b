/*
 * Renders a gesture sample by sample: harmonics and noise are summed, filtered through four
 * resonators in series, scaled and added to the track. Oscillator, noise and filter state lives
 * only for the call, so overlapping segments simply mix.
 */
#include "voice_segment.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "harmonic_source.hpp"
#include "noise.hpp"
#include "resonator.hpp"

namespace voices {

void renderSegment(const VoiceSegment& s, std::vector<double>& track) {
  HarmonicSource voice(kSampleRate);
  HarmonicSource growl(kSampleRate);
  WhiteNoise breath(s.seed * 7919u + 1u);
  WanderingNoise jitter(s.seed * 104729u + 2u, s.roughnessHz, kSampleRate);
  WanderingNoise shimmer(s.seed * 1299709u + 3u, 1.5 * s.roughnessHz, kSampleRate);
  std::array<Resonator, 4> tract;

  const auto first = std::size_t(std::lround(s.start * kSampleRate));
  const auto count = std::size_t(std::lround(s.length * kSampleRate));
  // A segment starting past the track's end gets last below first, and the loop never runs.
  const std::size_t last = std::min(first + count, track.size());
  for (std::size_t i = first; i < last; ++i) {
    const double t = double(i - first) / kSampleRate;
    const double vibrato = s.vibratoDepth * std::sin(2.0 * std::numbers::pi * s.vibratoHz * t);
    const double f0 = s.pitch.at(t) * (1.0 + vibrato + s.jitter * jitter.next());
    const double tilt = s.tilt.at(t);

    double source = voice.next(f0, tilt);
    if (s.subharmonic > 0.0) source += s.subharmonic * growl.next(0.5 * f0, tilt);

    // Pulsed breath follows the glottal cycle, which makes a roar rasp.
    const double pulse = std::pow(0.5 + 0.5 * std::cos(2.0 * std::numbers::pi * voice.phase()), 2.0);
    // At full pulsing the factor swings from 2 at the cycle's start to 0 halfway through;
    // voice.next must already have advanced the phase.
    const double noiseShape = 1.0 - s.breathPulsing + s.breathPulsing * 2.0 * pulse;
    // Uniform noise has an RMS of 1/sqrt(3), so this factor brings it to the voiced source's unit
    // RMS.
    source += s.breath.at(t) * std::sqrt(3.0) * breath.next() * noiseShape;

    double out = source;
    for (std::size_t f = 0; f < tract.size(); ++f)
      out = tract[f].process(out, s.formants[f].at(t), s.bandwidths[f].at(t), kSampleRate);

    // The floor at zero keeps a deep shimmer from inverting the signal.
    const double level = s.loudness.at(t) * std::max(0.0, 1.0 + s.shimmer * shimmer.next());
    track[i] += level * out;
  }
}

}  // namespace voices

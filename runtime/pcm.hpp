#pragma once
// Decoded sound as the mixer plays it: 44.1 kHz, two channels, signed
// 16-bit samples interleaved left, right. Every sound the program plays is
// converted to this one layout when decoded, so mixing never resamples.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

struct Pcm {
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  std::vector<std::int16_t> samples;

  std::size_t frames() const { return samples.size() / kChannels; }
  double durationMs() const { return static_cast<double>(frames()) * 1000.0 / kSampleRate; }
};

}  // namespace rt

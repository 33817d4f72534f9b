#pragma once
// Deterministic noise: the same seed gives the same voice on every machine,
// so regenerating the voices changes nothing unless a recipe changes.
#include <cmath>
#include <cstdint>
#include <numbers>

namespace voices {

class WhiteNoise {
 public:
  explicit WhiteNoise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  // Uniform in [-1, 1).
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Noise low-passed by a one-pole filter: a slow random wobble for jitter and
// shimmer. Scaled so its swing stays roughly within [-1, 1].
class WanderingNoise {
 public:
  WanderingNoise(std::uint32_t seed, double cutoffHz, double sampleRate)
      : white_(seed), coefficient_(std::exp(-2.0 * std::numbers::pi * cutoffHz / sampleRate)) {
    // White noise in [-1, 1) has variance 1/3; aim for an RMS of 0.5.
    const double a = coefficient_;
    gain_ = 0.5 / std::sqrt((1.0 / 3.0) * (1.0 - a) / (1.0 + a));
  }
  double next() {
    state_ = (1.0 - coefficient_) * white_.next() + coefficient_ * state_;
    return gain_ * state_;
  }

 private:
  WhiteNoise white_;
  double coefficient_;
  double gain_;
  double state_ = 0.0;
};

}  // namespace voices

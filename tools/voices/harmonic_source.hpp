#pragma once
// A voiced source: the sum of a fundamental's harmonics, harmonic k at
// k^-tilt, held at unit RMS whatever the pitch or tilt. Harmonics fade out
// below a ceiling so a gliding pitch never aliases or clicks.
#include <cmath>
#include <numbers>

namespace voices {

class HarmonicSource {
 public:
  explicit HarmonicSource(double sampleRate, double ceilingHz = 12000.0)
      : sampleRate_(sampleRate), ceilingHz_(ceilingHz) {}

  double next(double fundamentalHz, double tilt) {
    phase_ += fundamentalHz / sampleRate_;
    phase_ -= std::floor(phase_);
    const double x = 2.0 * std::numbers::pi * phase_;
    const double twoCos = 2.0 * std::cos(x);
    const double top = ceilingHz_ / fundamentalHz;
    // sin(kx) by the recurrence sin(kx) = 2cos(x)sin((k-1)x) - sin((k-2)x).
    double previous = 0.0, current = std::sin(x);
    double sum = 0.0, power = 0.0;
    for (int k = 1; k <= top; ++k) {
      double weight = std::pow(double(k), -tilt);
      if (k > 0.8 * top) weight *= (top - k) / (0.2 * top);
      sum += weight * current;
      power += weight * weight;
      const double following = twoCos * current - previous;
      previous = current;
      current = following;
    }
    return power > 0.0 ? sum / std::sqrt(0.5 * power) : 0.0;
  }

  // Position within the current period, 0 at the start of a cycle.
  double phase() const { return phase_; }

 private:
  double sampleRate_;
  double ceilingHz_;
  double phase_ = 0.0;
};

}  // namespace voices

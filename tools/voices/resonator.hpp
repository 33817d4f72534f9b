#pragma once
// A two-pole formant resonator with unity gain at 0 Hz. Several in a row
// shape a source the way a vocal tract does, and their frequencies may move
// every sample.
#include <cmath>
#include <numbers>

namespace voices {

class Resonator {
 public:
  double process(double input, double frequency, double bandwidth, double sampleRate) {
    const double r = std::exp(-std::numbers::pi * bandwidth / sampleRate);
    const double b = 2.0 * r * std::cos(2.0 * std::numbers::pi * frequency / sampleRate);
    const double c = -r * r;
    const double a = 1.0 - b - c;
    const double out = a * input + b * y1_ + c * y2_;
    y2_ = y1_;
    y1_ = out;
    return out;
  }

 private:
  double y1_ = 0.0, y2_ = 0.0;
};

}  // namespace voices

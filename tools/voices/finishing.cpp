/*
 * Finishes a rendered track in place, one pass over the samples after another. Filtering and
 * fading change the peak, so the caller levels it after them and adds the gain last. The filters
 * keep their state only within a call, so each call must get the whole track.
 */
#include "finishing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "voice_segment.hpp"

namespace voices {

void removeDc(std::vector<double>& track) {
  // Two one-pole DC blockers in a row: 12 dB per octave below the corner.
  const double r = std::exp(-2.0 * std::numbers::pi * 30.0 / kSampleRate);
  // The second pass filters the output of the first, starting again from zero state.
  for (int pass = 0; pass < 2; ++pass) {
    double previousIn = 0.0, previousOut = 0.0;
    for (double& x : track) {
      const double out = x - previousIn + r * previousOut;
      previousIn = x;
      previousOut = out;
      x = out;
    }
  }
}

void highPass(std::vector<double>& track, double cornerHz) {
  // The RBJ cookbook's high-pass biquad with Q = 1/sqrt(2).
  const double w = 2.0 * std::numbers::pi * cornerHz / kSampleRate;
  const double alpha = std::sin(w) / std::numbers::sqrt2;
  const double cw = std::cos(w), a0 = 1.0 + alpha;
  // The three b coefficients add up to zero, so a constant offset dies away.
  const double b0 = (1.0 + cw) / 2.0 / a0, b1 = -(1.0 + cw) / a0, b2 = b0;
  const double a1 = -2.0 * cw / a0, a2 = (1.0 - alpha) / a0;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
  for (double& x : track) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values shift first; otherwise x2 and y2 would receive the new sample.
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    x = y;
  }
}

void fadeEdges(std::vector<double>& track, double fadeInSeconds, double fadeOutSeconds) {
  const auto ramp = [](double x) { return 0.5 - 0.5 * std::cos(std::numbers::pi * x); };
  const auto in = std::min(track.size(), std::size_t(fadeInSeconds * kSampleRate));
  const auto out = std::min(track.size(), std::size_t(fadeOutSeconds * kSampleRate));
  // The gain starts at exactly 0, and a track shorter than the fade is ramped over its whole
  // length.
  for (std::size_t i = 0; i < in; ++i) track[i] *= ramp(double(i) / double(in));
  for (std::size_t i = 0; i < out; ++i) track[track.size() - 1 - i] *= ramp(double(i) / double(out));
}

void saturate(std::vector<double>& track, double drive) {
  if (drive <= 0.0) return;
  // With the peak at 1, the same drive bends quiet and loud tracks alike.
  normalisePeak(track, 0.0);
  // Keeps the peak at 1: with drive 3, a sample of 0.5 rises to about 0.91 while 1 stays 1.
  const double scale = 1.0 / std::tanh(drive);
  for (double& x : track) x = scale * std::tanh(drive * x);
}

void normalisePeak(std::vector<double>& track, double peakDbfs) {
  double peak = 0.0;
  for (double x : track) peak = std::max(peak, std::abs(x));
  // A silent or empty track has no peak to divide by and stays as it is.
  if (peak == 0.0) return;
  const double gain = std::pow(10.0, peakDbfs / 20.0) / peak;
  for (double& x : track) x *= gain;
}

void applyGain(std::vector<double>& track, double gainDb) {
  const double gain = std::pow(10.0, gainDb / 20.0);
  for (double& x : track) x *= gain;
}

}  // namespace voices

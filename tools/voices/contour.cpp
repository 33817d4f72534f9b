/*
 * Evaluates a contour by scanning its breakpoints in order, so they must be in ascending time and
 * there must be at least one.
 */
#include "contour.hpp"

#include <cmath>
#include <numbers>

namespace voices {

double Contour::at(double time) const {
  if (time <= points_.front().time) return points_.front().value;
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const Breakpoint& a = points_[i - 1];
    const Breakpoint& b = points_[i];
    if (time <= b.time) {
      // The time is already past a.time here, so two points at the same time never divide by zero.
      const double x = (time - a.time) / (b.time - a.time);
      const double eased = 0.5 - 0.5 * std::cos(std::numbers::pi * x);
      return a.value + (b.value - a.value) * eased;
    }
  }
  return points_.back().value;
}

Contour Contour::scaled(double factor) const {
  Contour out = *this;
  for (Breakpoint& p : out.points_) p.value *= factor;
  return out;
}

}  // namespace voices

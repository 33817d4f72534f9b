#pragma once
// A value that glides through breakpoints over time. Between two points it
// eases along half a cosine, so pitch and formant glides have no corners.
#include <initializer_list>
#include <utility>
#include <vector>

namespace voices {

struct Breakpoint {
  double time;  // seconds from the start of the sound it shapes
  double value;
};

class Contour {
 public:
  Contour(double constant = 0.0) : points_{{0.0, constant}} {}
  Contour(std::initializer_list<Breakpoint> points) : points_(points) {}
  explicit Contour(std::vector<Breakpoint> points) : points_(std::move(points)) {}

  // Holds the first value before the first point and the last after the last.
  double at(double time) const;
  double endTime() const { return points_.back().time; }
  // The same shape with every value multiplied by factor.
  Contour scaled(double factor) const;

 private:
  std::vector<Breakpoint> points_;
};

}  // namespace voices

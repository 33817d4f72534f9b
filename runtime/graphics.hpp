#pragma once
// Vector drawings: paths with an optional fill and an optional stroke. All
// strokes have round caps and joins and are centred on the path.
#include <memory>
#include <optional>
#include <vector>

#include "runtime/geometry.hpp"

namespace rt {

struct PathCommand {
  enum class Op { MoveTo, LineTo, QuadTo, CubicTo, Close };
  Op op;
  double x = 0, y = 0;    // end point
  double c1x = 0, c1y = 0;  // first control point
  double c2x = 0, c2y = 0;  // second control point (cubic)
};

struct Stroke {
  double width = 1;
  Color color;
};

struct PathItem {
  std::vector<PathCommand> commands;
  std::optional<Color> fill;
  std::optional<Stroke> stroke;
};

class Graphics {
 public:
  Graphics& add(PathItem item) {
    items_.push_back(std::move(item));
    return *this;
  }
  // A rectangle from (x0, y0) to (x1, y1).
  Graphics& rect(double x0, double y0, double x1, double y1, std::optional<Color> fill,
                 std::optional<Stroke> stroke);

  const std::vector<PathItem>& items() const { return items_; }
  // The drawn area, strokes included.
  Rectangle bounds() const;
  // Whether a point falls inside a fill or on a stroke.
  bool hits(double x, double y) const;

 private:
  std::vector<PathItem> items_;
};

}  // namespace rt

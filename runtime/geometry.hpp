/*
 * Plain value types for placing and measuring what is drawn: a rectangle stored as origin plus
 * size, a transform, and a colour with channels from 0 to 1. apply() carries a child's point or
 * box into its parent's space, invert() carries a point back, and then() folds nested transforms
 * into one. An empty rectangle stands for no area, so it drops out of unions.
 */
#pragma once
// Points, rectangles and the scale-and-translate transforms of the display
// list (nothing on this stage rotates or skews).
#include <algorithm>
#include <cmath>

namespace rt {

struct Rectangle {
  double x = 0, y = 0, width = 0, height = 0;
  Rectangle() = default;
  Rectangle(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}
  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  // The negated test makes a NaN size count as empty, like a zero or negative one.
  bool isEmpty() const { return !(width > 0 && height > 0); }
  // Right and bottom edges are excluded, so rectangles sharing an edge never both contain a point.
  bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  Rectangle united(const Rectangle& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
  Rectangle intersected(const Rectangle& o) const {
    double l = std::max(x, o.x), t = std::max(y, o.y);
    double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
  }
  bool operator==(const Rectangle&) const = default;
};

// Maps a child's coordinates into its parent's: scale, then translate.
struct Transform {
  double x = 0, y = 0, scaleX = 1, scaleY = 1;
  // Example: x 10, scaleX 2 inside an outer x 5, scaleX 3 gives x 35, scaleX 6; child point 1
  // lands on 41 either way.
  Transform then(const Transform& outer) const {
    return {outer.x + x * outer.scaleX, outer.y + y * outer.scaleY, scaleX * outer.scaleX, scaleY * outer.scaleY};
  }
  void apply(double& px, double& py) const {
    px = x + px * scaleX;
    py = y + py * scaleY;
  }
  // Both scales must be non-zero, since each is a divisor.
  void invert(double& px, double& py) const {
    px = (px - x) / scaleX;
    py = (py - y) / scaleY;
  }
  Rectangle apply(const Rectangle& r) const {
    if (r.isEmpty()) return {};
    double x0 = r.x, y0 = r.y, x1 = r.right(), y1 = r.bottom();
    apply(x0, y0);
    apply(x1, y1);
    // A negative scale swaps the corners; min and fabs keep the size positive.
    return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
  }
};

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
  static Color rgb(unsigned hex, double alpha = 1) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
  }
};

}  // namespace rt

#pragma once
// A vector drawing on the display list. Not a mouse target itself: inside a
// clip it makes the clip the target.
#include "runtime/display_object.hpp"
#include "runtime/graphics.hpp"

namespace rt {

class Shape : public DisplayObject {
 public:
  explicit Shape(std::shared_ptr<const Graphics> g) : graphics_(std::move(g)) {}
  std::string className() const override { return "Shape"; }
  const Graphics& graphics() const { return *graphics_; }
  Rectangle localBounds() const override { return graphics_->bounds(); }
  bool hitsLocal(double lx, double ly) const override { return graphics_->hits(lx, ly); }

 private:
  std::shared_ptr<const Graphics> graphics_;
};

}  // namespace rt

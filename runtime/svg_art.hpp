#pragma once
// Vector art kept as SVG (hand-drawn lettering and pictures), drawn by the
// renderer with librsvg into its given box.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "runtime/display_object.hpp"

namespace rt {

class SvgArt : public DisplayObject {
 public:
  // The SVG's user space maps 1:1 onto the owner's coordinates; `bounds` is
  // the drawn area, for redraws and hit tests.
  SvgArt(std::shared_ptr<const std::vector<std::uint8_t>> svg, Rectangle bounds)
      : svg_(std::move(svg)), bounds_(bounds) {}
  std::string className() const override { return "Shape"; }
  std::span<const std::uint8_t> svg() const { return *svg_; }
  Rectangle localBounds() const override { return bounds_; }

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> svg_;
  Rectangle bounds_;
};

}  // namespace rt

#pragma once
// The stage: the top of the display list, with its size, frame rate and
// background colour, and the record of what must be redrawn.
#include <vector>

#include "runtime/display_object.hpp"

namespace rt {

class Stage : public DisplayObjectContainer {
 public:
  Stage(int width, int height, double frameRate, unsigned backgroundColor)
      : width_(width), height_(height), frameRate_(frameRate), color_(backgroundColor) {}
  std::string className() const override { return "Stage"; }

  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }
  double frameRate() const { return frameRate_; }
  unsigned color() const { return color_; }
  Rectangle bounds() const { return {0, 0, double(width_), double(height_)}; }

  // Areas changed since the last redraw, in stage coordinates.
  void addDamage(const Rectangle& r);
  const std::vector<Rectangle>& damage() const { return damage_; }
  bool hasDamage() const { return !damage_.empty(); }
  std::vector<Rectangle> takeDamage();

 private:
  int width_, height_;
  double frameRate_;
  unsigned color_;
  std::vector<Rectangle> damage_;
};

}  // namespace rt

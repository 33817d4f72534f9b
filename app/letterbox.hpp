#pragma once
// Where the stage sits in the window: scaled uniformly to fit, centred,
// with bars on the two sides it does not fill. Maps both ways between
// stage and widget coordinates.
#include <algorithm>
#include <cmath>

#include "runtime/geometry.hpp"

namespace app {

struct WidgetRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class Letterbox {
 public:
  Letterbox() = default;
  Letterbox(double widgetWidth, double widgetHeight, double stageWidth, double stageHeight)
      : stageWidth_(stageWidth), stageHeight_(stageHeight) {
    if (widgetWidth > 0 && widgetHeight > 0 && stageWidth > 0 && stageHeight > 0)
      scale_ = std::min(widgetWidth / stageWidth, widgetHeight / stageHeight);
    offsetX_ = (widgetWidth - stageWidth * scale_) / 2;
    offsetY_ = (widgetHeight - stageHeight * scale_) / 2;
  }

  double scale() const { return scale_; }
  double offsetX() const { return offsetX_; }
  double offsetY() const { return offsetY_; }

  // The stage's area in the widget, unrounded.
  rt::Rectangle stageArea() const { return {offsetX_, offsetY_, stageWidth_ * scale_, stageHeight_ * scale_}; }

  void widgetToStage(double wx, double wy, double& sx, double& sy) const {
    sx = (wx - offsetX_) / scale_;
    sy = (wy - offsetY_) / scale_;
  }

  rt::Rectangle widgetToStage(const rt::Rectangle& r) const {
    return {(r.x - offsetX_) / scale_, (r.y - offsetY_) / scale_, r.width / scale_, r.height / scale_};
  }

  // Whole widget pixels covering a stage rectangle, one pixel wider on
  // every side for the smoothed edges of shapes and text.
  WidgetRect stageToWidget(const rt::Rectangle& r) const {
    int x0 = int(std::floor(offsetX_ + r.x * scale_)) - 1;
    int y0 = int(std::floor(offsetY_ + r.y * scale_)) - 1;
    int x1 = int(std::ceil(offsetX_ + r.right() * scale_)) + 1;
    int y1 = int(std::ceil(offsetY_ + r.bottom() * scale_)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
  }

 private:
  double stageWidth_ = 1, stageHeight_ = 1;
  double scale_ = 1;
  double offsetX_ = 0, offsetY_ = 0;
};

}  // namespace app

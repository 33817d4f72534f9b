#include "runtime/stage.hpp"

namespace rt {

void Stage::addDamage(const Rectangle& r) {
  Rectangle clipped = r.intersected(bounds());
  if (clipped.isEmpty()) return;
  // Merge into an overlapping rectangle; few rectangles keep redraws cheap.
  for (auto& d : damage_) {
    if (!d.intersected(clipped).isEmpty()) {
      d = d.united(clipped);
      return;
    }
  }
  damage_.push_back(clipped);
  if (damage_.size() > 16) {
    Rectangle all;
    for (auto& d : damage_) all = all.united(d);
    damage_ = {all};
  }
}

std::vector<Rectangle> Stage::takeDamage() {
  std::vector<Rectangle> out;
  out.swap(damage_);
  return out;
}

}  // namespace rt

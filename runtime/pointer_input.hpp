#pragma once
// The pointer path: positions in stage coordinates -> hit test -> mouse
// events. The target is the topmost interactive object under the point;
// shapes, pictures and static texts inside a clip make the clip the target.
// Over and out come when the object under the pointer changes; a click
// when press and release happen over the same object.
//
// A finger on a touch screen is the same pointer: a press where it lands
// (over, then down), moves as it slides, a release where it lifts (up, and
// a click only if it lifts over the object it landed on), then a leave
// (out), so no highlight stays behind. `tap` is such a touch that does not
// slide.
#include <functional>
#include <memory>

#include "runtime/display_object.hpp"

namespace rt {

class Stage;

class PointerInput {
 public:
  explicit PointerInput(Stage& stage) : stage_(stage) {}

  void move(double x, double y);
  void press(double x, double y);
  void release(double x, double y);
  void leave();
  // A press that ends with no release (a touch the system took back): no
  // up, no click, and the pointer leaves.
  void cancel();
  void tap(double x, double y);
  // Looks again at what lies under a resting pointer (the display list may
  // have changed under it); called on every frame tick.
  void refresh();
  // Whether refresh() would send anything now.
  bool refreshChanges() const { return inside_ && hitTest(x_, y_) != hovered_; }

  std::shared_ptr<DisplayObject> hitTest(double x, double y) const;

  // Areas above the stage (native views) that take the pointer.
  void setCoveredTest(std::function<bool(double, double)> covered) { covered_ = std::move(covered); }

 private:
  void hoverTo(std::shared_ptr<DisplayObject> target, double x, double y);
  void send(const std::shared_ptr<DisplayObject>& target, const char* type, double x, double y);

  Stage& stage_;
  std::function<bool(double, double)> covered_;
  std::shared_ptr<DisplayObject> hovered_;
  std::shared_ptr<DisplayObject> pressed_;
  bool inside_ = false;
  double x_ = 0, y_ = 0;
};

}  // namespace rt

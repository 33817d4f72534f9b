#pragma once
// The pointer path: positions in stage coordinates -> hit test -> mouse
// events. The target is the topmost interactive object under the point;
// shapes, pictures and static texts inside a clip make the clip the target.
// Over and out come when the object under the pointer changes; a click
// when press and release happen over the same object. A tap (touch) is
// over, click, out, so no highlight stays behind on a touch screen.
#include <functional>
#include <memory>

#include "display_object.hpp"

namespace rt {

class Stage;

class PointerInput {
 public:
  explicit PointerInput(Stage& stage) : stage_(stage) {}

  void move(double x, double y);
  void press(double x, double y);
  void release(double x, double y);
  void leave();
  void tap(double x, double y);
  // Looks again at what lies under a resting pointer (the display list may
  // have changed under it); called on every frame tick.
  void refresh();
  // Whether refresh() would send anything now.
  bool refreshChanges() const { return inside_ && hitTest(x_, y_) != hovered_; }

  std::shared_ptr<DisplayObject> hitTest(double x, double y) const;
  const std::shared_ptr<DisplayObject>& hovered() const { return hovered_; }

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

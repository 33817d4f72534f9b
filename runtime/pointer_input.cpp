/*
 * Turns pointer positions into mouse events by comparing a fresh hit test with the object
 * remembered in hovered_. Moves, presses, releases and refreshes share hoverTo, so out and over
 * are sent before a down, up or click at the same position. The last position is kept so that
 * refresh and leave can work without a new one.
 */
#include "runtime/pointer_input.hpp"

#include "runtime/event.hpp"
#include "runtime/stage.hpp"

namespace rt {
namespace {

struct Hit {
  bool hit = false;
  std::shared_ptr<DisplayObject> target;
};

// Topmost first. A hit on something that cannot be a target itself passes
// the claim up to the nearest interactive container.
Hit hitIn(const DisplayObjectContainer& container, double lx, double ly) {
  const auto& kids = container.children();
  // Later children lie on top, so the search runs from the back of the list and stops at the first
  // hit.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const auto& child = it->object;
    if (!child->visible()) continue;
    double cx = lx, cy = ly;
    child->transform().invert(cx, cy);
    if (auto* sub = dynamic_cast<const DisplayObjectContainer*>(child.get())) {
      Hit h = hitIn(*sub, cx, cy);
      if (!h.hit) continue;
      if (!h.target && child->isInteractive()) h.target = child;
      // Returned even without a target: a non-interactive hit still hides the siblings below it,
      // and an outer container may yet claim it.
      return h;
    }
    if (!child->hitsLocal(cx, cy)) continue;
    Hit h{true, nullptr};
    if (child->isInteractive()) h.target = child;
    return h;
  }
  return {};
}

}  // namespace

std::shared_ptr<DisplayObject> PointerInput::hitTest(double x, double y) const {
  if (!stage_.bounds().contains(x, y)) return nullptr;
  if (covered_ && covered_(x, y)) return nullptr;
  Hit h = hitIn(stage_, x, y);
  if (h.target) return h.target;
  return std::static_pointer_cast<DisplayObject>(stage_.shared_from_this());
}

void PointerInput::send(const std::shared_ptr<DisplayObject>& target, const char* type, double x, double y) {
  if (!target) return;
  MouseEvent e(type, x, y);
  target->dispatchEvent(e);
}

void PointerInput::hoverTo(std::shared_ptr<DisplayObject> target, double x, double y) {
  if (target == hovered_) return;
  // hovered_ changes before out is sent, because a handler may move the pointer again; over is
  // then sent only if this target is still current.
  auto old = std::move(hovered_);
  hovered_ = target;
  // An object that has left the stage hears no more of the pointer.
  if (old && old->stage()) send(old, MouseEvent::MOUSE_OUT, x, y);
  if (hovered_ == target && target) send(target, MouseEvent::MOUSE_OVER, x, y);
}

void PointerInput::move(double x, double y) {
  inside_ = true;
  x_ = x, y_ = y;
  hoverTo(hitTest(x, y), x, y);
}

void PointerInput::press(double x, double y) {
  move(x, y);
  pressed_ = hovered_;
  send(pressed_, MouseEvent::MOUSE_DOWN, x, y);
}

void PointerInput::release(double x, double y) {
  move(x, y);
  // Handlers of the up event may change the hover or start another press, so the click is decided
  // from local copies.
  auto target = hovered_;
  auto pressed = std::move(pressed_);
  pressed_.reset();
  send(target, MouseEvent::MOUSE_UP, x, y);
  if (target && target == pressed && target->stage()) send(target, MouseEvent::CLICK, x, y);
}

void PointerInput::leave() {
  inside_ = false;
  hoverTo(nullptr, x_, y_);
}

void PointerInput::cancel() {
  pressed_.reset();
  leave();
}

void PointerInput::tap(double x, double y) {
  press(x, y);
  release(x, y);
  leave();
}

void PointerInput::refresh() {
  if (!inside_) return;
  hoverTo(hitTest(x_, y_), x_, y_);
}

}  // namespace rt

#pragma once
// Mouse and touch on the stage's widget become the runtime's pointer path.
// Positions go through the letterbox into stage coordinates. Each event is
// posted to the event loop, so it runs in due order with frame ticks and
// timers. Mouse: motion, enter, leave, press and release of the first
// button. Touch: the same pointer, pressed where the finger lands and
// released where it lifts, then leaving (see TouchFollower); the mouse
// events a touch screen also sends are left out.
#include <gtk/gtk.h>

#include <memory>
#include <vector>

#include "runtime/event_loop.hpp"
#include "runtime/pointer_input.hpp"
#include "app/stage_window.hpp"
#include "app/touch_follower.hpp"

namespace app {

class PointerBridge {
 public:
  PointerBridge(StageWindow& window, rt::EventLoop& loop, rt::PointerInput& pointer);
  ~PointerBridge();
  PointerBridge(const PointerBridge&) = delete;
  PointerBridge& operator=(const PointerBridge&) = delete;

 private:
  static gboolean onMotion(GtkWidget*, GdkEventMotion* e, gpointer self);
  static gboolean onEnter(GtkWidget*, GdkEventCrossing* e, gpointer self);
  static gboolean onLeave(GtkWidget*, GdkEventCrossing* e, gpointer self);
  static gboolean onPress(GtkWidget*, GdkEventButton* e, gpointer self);
  static gboolean onRelease(GtkWidget*, GdkEventButton* e, gpointer self);
  static gboolean onTouch(GtkWidget*, GdkEventTouch* e, gpointer self);

  void post(const PointerStep& step);

  StageWindow& window_;
  rt::EventLoop& loop_;
  rt::PointerInput& pointer_;
  std::shared_ptr<const bool> loopAlive_;
  TouchFollower touch_;
  std::vector<gulong> handlers_;
};

}  // namespace app

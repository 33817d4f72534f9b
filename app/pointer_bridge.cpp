/*
 * Turns GTK events on the stage's drawing area into tasks that drive the runtime's pointer. The
 * mouse handlers drop what a touch screen caused and make one PointerStep each; touch events go
 * through the TouchFollower, whose steps are posted in the order it gives them. Both ways end in
 * post, which converts the position at once and leaves the pointer call to the event loop. The
 * handlers return TRUE, so GTK carries the events no further.
 */
#include "app/pointer_bridge.hpp"

namespace app {
namespace {

// Either sign is enough: GDK's mark for events emulated from touch, or a touch screen as the
// physical device. An event with no source device counts as the mouse's.
bool fromTouchScreen(GdkEvent* e) {
  if (gdk_event_get_pointer_emulated(e)) return true;
  GdkDevice* device = gdk_event_get_source_device(e);
  return device && gdk_device_get_source(device) == GDK_SOURCE_TOUCHSCREEN;
}

}  // namespace

PointerBridge::PointerBridge(StageWindow& window, rt::EventLoop& loop, rt::PointerInput& pointer)
    : window_(window), loop_(loop), pointer_(pointer), loopAlive_(loop.aliveFlag()) {
  GtkWidget* area = window.drawingArea();
  // GDK delivers only the kinds of events a widget asks for.
  gtk_widget_add_events(area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                  GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_TOUCH_MASK);
  handlers_ = {
      g_signal_connect(area, "motion-notify-event", G_CALLBACK(onMotion), this),
      g_signal_connect(area, "enter-notify-event", G_CALLBACK(onEnter), this),
      g_signal_connect(area, "leave-notify-event", G_CALLBACK(onLeave), this),
      g_signal_connect(area, "button-press-event", G_CALLBACK(onPress), this),
      g_signal_connect(area, "button-release-event", G_CALLBACK(onRelease), this),
      g_signal_connect(area, "touch-event", G_CALLBACK(onTouch), this),
  };
}

// The window must still be there: its widget's handlers hold this bridge as a bare pointer and
// must go first.
PointerBridge::~PointerBridge() {
  for (gulong h : handlers_) g_signal_handler_disconnect(window_.drawingArea(), h);
}

void PointerBridge::post(const PointerStep& step) {
  // The flag is shared and can be read after the loop has gone; loop_ itself cannot, so this test
  // comes first.
  if (!*loopAlive_) return;
  double x = 0, y = 0;
  // The letterbox is asked now, not in the task: a resize in between would shift the point. Leave
  // and Cancel use no position.
  if (step.kind != PointerStep::Kind::Leave && step.kind != PointerStep::Kind::Cancel)
    window_.letterbox().widgetToStage(step.x, step.y, x, y);
  // The task may run after the bridge has gone, so it captures the pointer and not the bridge.
  rt::PointerInput* pointer = &pointer_;
  // Each step is a task of its own: an error in one handler (say, the
  // click's) does not keep the steps after it from happening.
  loop_.post([pointer, kind = step.kind, x, y] {
    using K = PointerStep::Kind;
    switch (kind) {
      case K::Move: pointer->move(x, y); break;
      case K::Press: pointer->press(x, y); break;
      case K::Release: pointer->release(x, y); break;
      case K::Leave: pointer->leave(); break;
      case K::Cancel: pointer->cancel(); break;
    }
  });
}

gboolean PointerBridge::onMotion(GtkWidget*, GdkEventMotion* e, gpointer self) {
  if (fromTouchScreen(reinterpret_cast<GdkEvent*>(e))) return TRUE;
  static_cast<PointerBridge*>(self)->post({PointerStep::Kind::Move, e->x, e->y});
  return TRUE;
}

// Entering counts as a move, so the pointer has its position before the first motion event.
gboolean PointerBridge::onEnter(GtkWidget*, GdkEventCrossing* e, gpointer self) {
  if (fromTouchScreen(reinterpret_cast<GdkEvent*>(e))) return TRUE;
  static_cast<PointerBridge*>(self)->post({PointerStep::Kind::Move, e->x, e->y});
  return TRUE;
}

gboolean PointerBridge::onLeave(GtkWidget*, GdkEventCrossing* e, gpointer self) {
  if (fromTouchScreen(reinterpret_cast<GdkEvent*>(e))) return TRUE;
  // Moving onto a view laid over the stage is leaving the stage too; only
  // a grab's crossings are not real moves of the pointer.
  if (e->mode == GDK_CROSSING_GRAB || e->mode == GDK_CROSSING_UNGRAB) return TRUE;
  static_cast<PointerBridge*>(self)->post({PointerStep::Kind::Leave});
  return TRUE;
}

gboolean PointerBridge::onPress(GtkWidget*, GdkEventButton* e, gpointer self) {
  // Double and triple presses come as extra events after the plain ones.
  if (e->type != GDK_BUTTON_PRESS || e->button != GDK_BUTTON_PRIMARY) return TRUE;
  if (fromTouchScreen(reinterpret_cast<GdkEvent*>(e))) return TRUE;
  static_cast<PointerBridge*>(self)->post({PointerStep::Kind::Press, e->x, e->y});
  return TRUE;
}

gboolean PointerBridge::onRelease(GtkWidget*, GdkEventButton* e, gpointer self) {
  if (e->button != GDK_BUTTON_PRIMARY) return TRUE;
  if (fromTouchScreen(reinterpret_cast<GdkEvent*>(e))) return TRUE;
  static_cast<PointerBridge*>(self)->post({PointerStep::Kind::Release, e->x, e->y});
  return TRUE;
}

// No fromTouchScreen test here: it would throw out the finger's own events.
gboolean PointerBridge::onTouch(GtkWidget*, GdkEventTouch* e, gpointer self) {
  auto* bridge = static_cast<PointerBridge*>(self);
  for (const PointerStep& step : bridge->touch_.onTouch(*e)) bridge->post(step);
  return TRUE;
}

}  // namespace app

#pragma once
// Runs the runtime's event loop inside the GLib main loop. One GSource
// wakes the main loop when the earliest task it must wake for falls due on
// the monotonic clock, and not before: GLib sleeps in poll() until then, or
// until input arrives. Frame ticks that would change nothing (a movie at
// rest) are not worth waking for; they run late, skipped over, with the
// next task that is. Each wake-up runs every task that is due (the loop
// itself drops time lost to a stall), then calls `afterRun`, where the
// window queues redraws for whatever changed.
#include <glib.h>

#include <functional>

#include "runtime/clock.hpp"
#include "runtime/event_loop.hpp"

namespace app {

class GlibLoopSource {
 public:
  GlibLoopSource(rt::EventLoop& loop, rt::Clock& clock, std::function<void()> afterRun);
  ~GlibLoopSource();
  GlibLoopSource(const GlibLoopSource&) = delete;
  GlibLoopSource& operator=(const GlibLoopSource&) = delete;

 private:
  struct Source;
  static gboolean prepare(GSource* source, gint* timeoutMs);
  static gboolean check(GSource* source);
  static gboolean dispatch(GSource* source, GSourceFunc, gpointer);

  // Microseconds until the earliest task worth waking for is due;
  // negative when there is none.
  rt::Micros untilDue() const;

  rt::EventLoop& loop_;
  rt::Clock& clock_;
  std::function<void()> afterRun_;
  GSource* source_ = nullptr;
};

}  // namespace app

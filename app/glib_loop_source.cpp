#include "app/glib_loop_source.hpp"

#include <algorithm>

namespace app {

struct GlibLoopSource::Source {
  GSource base;
  GlibLoopSource* owner;
};

namespace {
GSourceFuncs sourceFuncs;
}

GlibLoopSource::GlibLoopSource(rt::EventLoop& loop, rt::Clock& clock, std::function<void()> afterRun)
    : loop_(loop), clock_(clock), afterRun_(std::move(afterRun)) {
  sourceFuncs.prepare = &GlibLoopSource::prepare;
  sourceFuncs.check = &GlibLoopSource::check;
  sourceFuncs.dispatch = &GlibLoopSource::dispatch;
  source_ = g_source_new(&sourceFuncs, sizeof(Source));
  reinterpret_cast<Source*>(source_)->owner = this;
  g_source_set_name(source_, "dorvelinka event loop");
  g_source_attach(source_, nullptr);
}

GlibLoopSource::~GlibLoopSource() {
  g_source_destroy(source_);
  g_source_unref(source_);
}

rt::Micros GlibLoopSource::untilDue() const {
  auto due = loop_.nextWakeOnClock();
  if (!due) return -1;
  rt::Micros wait = *due - clock_.now();
  return wait < 0 ? 0 : wait;
}

// Called before GLib sleeps: the sleep ends when the next task is due,
// rounded up to the millisecond so that we never wake early and spin. A
// wait beyond what a gint holds (24 days) is cut short rather than wrapped
// to a negative timeout, which GLib would take as "sleep for ever".
gboolean GlibLoopSource::prepare(GSource* source, gint* timeoutMs) {
  rt::Micros wait = reinterpret_cast<Source*>(source)->owner->untilDue();
  if (wait < 0) {
    *timeoutMs = -1;
    return FALSE;
  }
  if (wait == 0) {
    *timeoutMs = 0;
    return TRUE;
  }
  *timeoutMs = gint(std::min<rt::Micros>((wait + 999) / 1000, G_MAXINT));
  return FALSE;
}

gboolean GlibLoopSource::check(GSource* source) {
  return reinterpret_cast<Source*>(source)->owner->untilDue() == 0;
}

gboolean GlibLoopSource::dispatch(GSource* source, GSourceFunc, gpointer) {
  GlibLoopSource* self = reinterpret_cast<Source*>(source)->owner;
  self->loop_.runDue();
  if (self->afterRun_) self->afterRun_();
  return G_SOURCE_CONTINUE;
}

}  // namespace app

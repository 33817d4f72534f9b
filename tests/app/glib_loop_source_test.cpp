// The event loop inside GLib's main loop: how long GLib may sleep before
// the next task is due (rounded up to the millisecond, never early), and
// that a due task runs, followed by the redraw hook, in one dispatch. Each
// test walks the default main context through one iteration by hand, on a
// virtual clock, so nothing sleeps.
#include "app/glib_loop_source.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr rt::Micros kStart = 5'000'000;

// One main-loop iteration without the poll: what the sources ask for, and
// whether they are ready when it is over.
struct Iteration {
  gint timeoutMs = 0;
  bool readyBeforeSleep = false;
  bool readyAfterSleep = false;
};

Iteration iterate() {
  GMainContext* context = g_main_context_default();
  EXPECT_TRUE(g_main_context_acquire(context));
  Iteration it;
  gint priority = 0;
  it.readyBeforeSleep = g_main_context_prepare(context, &priority);
  std::vector<GPollFD> fds(8);
  const gint count = g_main_context_query(context, priority, &it.timeoutMs, fds.data(), gint(fds.size()));
  it.readyAfterSleep = g_main_context_check(context, priority, fds.data(), std::min<gint>(count, gint(fds.size())));
  g_main_context_dispatch(context);
  g_main_context_release(context);
  return it;
}

// A loop on a virtual clock with its source attached; `happened` records
// the tasks and the redraw hook in the order they ran.
struct LoopRig {
  rt::VirtualClock clock;
  rt::EventLoop loop{clock};
  std::vector<std::string> happened;
  std::optional<app::GlibLoopSource> source;

  LoopRig() {
    clock.set(kStart);
    source.emplace(loop, clock, [this] { happened.push_back("hook"); });
  }
  void scheduleIn(rt::Micros wait, std::string name = "task") {
    loop.schedule(loop.now() + wait, [this, name] { happened.push_back(name); });
  }
};

using Happened = std::vector<std::string>;

struct WaitCase {
  const char* name;
  rt::Micros wait;  // until the task is due
  gint timeoutMs;   // what GLib is told
  bool ready;       // runs in this iteration
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class LoopSourceTimeout : public ::testing::TestWithParam<WaitCase> {};

TEST_P(LoopSourceTimeout, RoundsTheWaitUpToTheMillisecond) {
  const WaitCase& c = GetParam();
  LoopRig rig;
  rig.scheduleIn(c.wait);
  const Iteration it = iterate();
  EXPECT_EQ(it.timeoutMs, c.timeoutMs);
  EXPECT_EQ(it.readyBeforeSleep, c.ready);
  EXPECT_EQ(rig.happened, (c.ready ? Happened{"task", "hook"} : Happened{}));
}

INSTANTIATE_TEST_SUITE_P(
    App, LoopSourceTimeout,
    ::testing::Values(WaitCase{"DueNow", 0, 0, true}, WaitCase{"Overdue", -40'000, 0, true},
                      WaitCase{"OneMicrosecond", 1, 1, false}, WaitCase{"JustUnderAMillisecond", 999, 1, false},
                      WaitCase{"OneMillisecond", 1000, 1, false}, WaitCase{"JustOverAMillisecond", 1001, 2, false},
                      WaitCase{"AFrameTick", 41'667, 42, false}, WaitCase{"TheReshowDelay", 45'000'000, 45'000, false},
                      WaitCase{"BeyondAGint", rt::Micros(1) << 52, std::numeric_limits<gint>::max(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoopSource, WithNothingScheduledGlibSleepsUntilInput) {
  LoopRig rig;
  const Iteration it = iterate();
  EXPECT_EQ(it.timeoutMs, -1);
  EXPECT_FALSE(it.readyBeforeSleep);
  EXPECT_FALSE(it.readyAfterSleep);
  EXPECT_EQ(rig.happened, Happened{});
}

// The sleep is over when the clock has reached the due time: then the task
// runs in the same iteration, and the redraw hook after it.
TEST(LoopSource, ATaskDueAfterTheSleepRunsThenTheHook) {
  LoopRig rig;
  rig.scheduleIn(10'000, "first");
  rig.scheduleIn(10'000, "second");

  Iteration it = iterate();
  EXPECT_EQ(it.timeoutMs, 10);
  EXPECT_FALSE(it.readyAfterSleep) << "the clock has not moved";
  rig.clock.set(kStart + 9'999);
  it = iterate();
  EXPECT_EQ(it.timeoutMs, 1);
  EXPECT_FALSE(it.readyAfterSleep);
  EXPECT_EQ(rig.happened, Happened{});

  rig.clock.set(kStart + 10'000);
  it = iterate();
  EXPECT_TRUE(it.readyBeforeSleep);
  EXPECT_EQ(rig.happened, (Happened{"first", "second", "hook"}));
  EXPECT_EQ(iterate().timeoutMs, -1) << "nothing left to wait for";
}

}  // namespace

// Timers and the event loop, on the virtual clock and on a clock that stalls.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "runtime/library.hpp"
#include "runtime/shape.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_player.hpp"
#include "runtime/timer.hpp"

namespace {

class Counter : public rt::Object {
 public:
  void onTick(rt::TimerEvent&) { times.push_back(rt::Services::running()->loop().now()); }
  std::vector<rt::Micros> times;
};

class Timers : public ::testing::Test {
 protected:
  TempDir dir;
  TestPlayer p{oneFrameMovie(), std::make_shared<rt::ClassRegistry>(), dir.path()};
  std::shared_ptr<Counter> counter = std::make_shared<Counter>();
  std::shared_ptr<rt::Timer> make(double ms, int repeat) {
    auto t = std::make_shared<rt::Timer>(ms, repeat);
    t->addEventListener(rt::TimerEvent::TIMER, counter.get(), &Counter::onTick);
    return t;
  }
};

TEST_F(Timers, ThousandTicksLandExactlyOnMultiplesOfTheDelay) {
  p.start();
  p.advanceMs(10);  // start between frame ticks
  auto t = make(2400, 0);
  rt::Micros started = p.now();
  t->start();
  p.advanceMs(2400.0 * 1000);
  ASSERT_EQ(counter->times.size(), 1000u);
  for (std::size_t k = 0; k < 1000; ++k) ASSERT_EQ(counter->times[k], started + rt::Micros(k + 1) * 2'400'000);
  EXPECT_EQ(t->currentCount(), 1000);
}

TEST_F(Timers, StartStopResetAndRepeatCount) {
  auto t = make(1000, 0);
  t->start();
  p.advanceMs(500);
  t->start();  // running: does nothing, the first tick still comes at 1000
  p.advanceMs(500);
  EXPECT_EQ(counter->times, (std::vector<rt::Micros>{1'000'000}));
  t->stop();
  p.advanceMs(5000);
  EXPECT_EQ(t->currentCount(), 1);
  t->reset();
  EXPECT_EQ(t->currentCount(), 0);
  EXPECT_FALSE(t->running());
  t->start();
  p.advanceMs(1000);
  EXPECT_EQ(counter->times.back(), 7'000'000);

  auto once = make(300, 1);
  once->start();
  p.advanceMs(1000);
  EXPECT_EQ(once->currentCount(), 1);
  EXPECT_FALSE(once->running());
  once->start();  // a finished one-shot can be started again
  EXPECT_TRUE(once->running());
}

TEST_F(Timers, ARunningTimerTicksWithNobodyHoldingIt) {
  std::size_t before = rt::Timer::runningCount();
  make(100, 3)->start();
  EXPECT_EQ(rt::Timer::runningCount(), before + 1);
  p.advanceMs(1000);
  EXPECT_EQ(counter->times.size(), 3u);
  EXPECT_EQ(rt::Timer::runningCount(), before);
}

class Thrower : public rt::Object {
 public:
  void onTick(rt::TimerEvent&) {
    ++ticks;
    throw std::runtime_error("tick handler failed");
  }
  void onOver(rt::MouseEvent&) {
    ++overs;
    throw std::out_of_range("over handler failed");
  }
  int ticks = 0, overs = 0;
};

// Errors escaping a timer's listener, a pointer listener inside a frame
// tick and a posted input task: each is one line on stderr, and timers,
// frame ticks and later tasks all go on.
TEST_F(Timers, AnErrorInAHandlerIsReportedAndTheLoopGoesOn) {
  p.start();
  auto thrower = std::make_shared<Thrower>();
  auto t = make(100, 0);
  t->addEventListener(rt::TimerEvent::TIMER, thrower.get(), &Thrower::onTick);
  t->start();

  // A clip appears under the resting pointer: the next frame tick's look
  // sends it an over, whose listener throws.
  p.player->pointer().move(500, 500);
  auto spot = std::make_shared<rt::MovieClip>();
  auto g = std::make_shared<rt::Graphics>();
  g->rect(0, 0, 50, 50, rt::Color::rgb(0x000000), std::nullopt);
  spot->placeAtDepth(1, std::make_shared<rt::Shape>(g));
  spot->setX(480);
  spot->setY(480);
  spot->addEventListener(rt::MouseEvent::MOUSE_OVER, thrower.get(), &Thrower::onOver);
  p.player->stage().addChild(spot);

  bool laterTaskRan = false;
  p.player->loop().post([] { throw 42; });
  p.player->loop().post([&] { laterTaskRan = true; });

  const auto ticksBefore = p.player->frameTicks();
  p.advanceMs(1000);
  std::string err = p.diagnostics->text();

  EXPECT_TRUE(laterTaskRan);
  EXPECT_EQ(thrower->ticks, 10);
  EXPECT_EQ(counter->times.size(), 10u) << "the timer ticks on";
  EXPECT_EQ(thrower->overs, 1);
  EXPECT_EQ(p.player->frameTicks(), ticksBefore + 24) << "frame ticks go on";
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 12) << err;
  for (const char* what : {"tick handler failed", "over handler failed", "not a std::exception"})
    EXPECT_NE(err.find(what), std::string::npos) << what << " in " << err;
}

// A clock we can stop and jump, like a process that was stopped and resumed.
class JumpClock : public rt::Clock {
 public:
  rt::Micros now() const override { return t; }
  rt::Micros t = 0;
};

TEST(EventLoop, AStallIsNotReplayedAndOrderIsKept) {
  JumpClock clock;
  rt::EventLoop loop(clock);
  std::vector<std::string> ran;
  // A 24 fps tick chain and a 2400 ms timer chain.
  std::function<void(rt::Micros)> frame = [&](rt::Micros due) {
    loop.schedule(due, [&, due] {
      ran.push_back("f");
      frame(due + 41'667);
    });
  };
  frame(41'667);
  loop.schedule(2'400'000, [&] { ran.push_back("timer"); });

  for (clock.t = 0; clock.t < 1'000'000;) {  // a second of normal running
    clock.t += 10'000;
    loop.runDue();
  }
  std::size_t framesBefore = ran.size();
  EXPECT_EQ(framesBefore, 23u);  // the 24th falls just after 1 s

  clock.t += 60'000'000;  // stopped for a minute
  loop.runDue();
  EXPECT_EQ(ran.size(), framesBefore + 1);  // one tick, not 1440
  EXPECT_GE(loop.lostTime(), 59'000'000);

  // The timer still comes after the frames that were due before it.
  for (rt::Micros end = clock.t + 1'400'000; clock.t < end;) {
    clock.t += 10'000;
    loop.runDue();
  }
  auto timerAt = std::find(ran.begin(), ran.end(), "timer") - ran.begin();
  EXPECT_EQ(std::count(ran.begin(), ran.begin() + timerAt, "f"), 57);  // 2400 ms / 41.667 ms
}

}  // namespace

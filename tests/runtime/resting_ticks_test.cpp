// Frame ticks of a movie at rest: a real loop sleeps past them, and ticking
// resumes on the same grid when something moves again.
#include <gtest/gtest.h>

#include "runtime/event_loop.hpp"
#include "runtime/library.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/test_player.hpp"
#include "runtime/timer.hpp"

namespace {

constexpr rt::Micros kTick = 1'000'000 / 24;

// A root of one frame holding a three-frame clip `blink` whose frame 1
// stops it: at rest from the start, moving after gotoAndPlay.
class Blink : public rt::MovieClip {
 public:
  Blink() {
    addFrameScript({{0, [this] { stop(); }}});
  }
};

std::shared_ptr<rt::Library> restingMovie() {
  using A = rt::FrameAction;
  auto lib = std::make_shared<rt::Library>();
  lib->add("blink", std::make_shared<rt::ClipCharacter>("Blink", std::vector<rt::FrameDef>{{}, {}, {}}));
  lib->add("root", std::make_shared<rt::ClipCharacter>(
                       "", std::vector<rt::FrameDef>{{"", {A::place(1, "blink", {0, 0, 1, 1}, "blink")}}}));
  lib->setRoot("root");
  lib->setStage({1024, 768, 24, 0xffffff});
  return lib;
}

std::shared_ptr<rt::ClassRegistry> restingClasses() {
  auto classes = std::make_shared<rt::ClassRegistry>();
  classes->registerClip<Blink>("Blink");
  return classes;
}

class RestingTicks : public ::testing::Test {
 protected:
  void SetUp() override { p.start(); }
  rt::MovieClip& blink() { return static_cast<rt::MovieClip&>(*p.root().namedObject("blink")); }
  rt::EventLoop& loop() { return p.player->loop(); }
  // As the program's loop does: sleep until the next task worth waking
  // for (or `until`), then run what is due.
  void sleepAndRun(rt::Micros until) {
    auto wake = loop().nextWakeOnClock();
    p.clock.set(wake && *wake < until ? *wake : until);
    loop().runDue();
  }

  TempDir dir;
  TestPlayer p{restingMovie(), restingClasses(), dir.path()};
};

TEST_F(RestingTicks, NothingToWakeForUntilSomethingPlays) {
  EXPECT_FALSE(p.player->frameTickWanted());
  EXPECT_EQ(loop().nextWakeOnClock(), std::nullopt);
  EXPECT_EQ(loop().nextDue(), kTick);  // the tick is still there, in its place

  blink().play();
  EXPECT_TRUE(p.player->frameTickWanted());
  EXPECT_EQ(loop().nextWakeOnClock(), kTick);
}

// A web view laid over the resting pointer takes it from the stage: the
// next tick has news for the pointer.
TEST_F(RestingTicks, APointerOverSomethingNewWantsATick) {
  p.player->pointer().move(5, 5);
  EXPECT_FALSE(p.player->frameTickWanted());
  auto view = std::make_shared<rt::StageWebView>();
  view->setViewPort(rt::Rectangle(0, 0, 100, 100));
  view->setStage(&p.player->stage());
  EXPECT_TRUE(p.player->frameTickWanted());
  p.ticks(1);
  EXPECT_FALSE(p.player->frameTickWanted());
}

// Asleep for ten seconds, then a task moves the clip: the ticks slept past
// are counted, not run, no time is taken for lost, and the clip moves on
// the next grid point.
TEST_F(RestingTicks, ATaskAfterSleepResumesTicksOnTheGrid) {
  const rt::Micros at = 10'000'000 + 10'000;  // between ticks 240 and 241
  loop().schedule(at, [this] { blink().gotoAndPlay(2); });
  sleepAndRun(60'000'000);
  EXPECT_EQ(p.clock.now(), at);
  EXPECT_EQ(loop().lostTime(), 0);
  EXPECT_EQ(p.player->frameTicks(), 240u);
  EXPECT_EQ(blink().currentFrame(), 2);

  sleepAndRun(60'000'000);
  EXPECT_EQ(p.clock.now(), 10'041'666);  // tick 241
  EXPECT_EQ(p.player->frameTicks(), 241u);
  EXPECT_EQ(blink().currentFrame(), 3);
  sleepAndRun(60'000'000);
  EXPECT_EQ(blink().currentFrame(), 1);  // wrapped, stopped: at rest again
  EXPECT_EQ(loop().nextWakeOnClock(), std::nullopt);
}

// A timer due on a tick's time (5 s is tick 120) runs before that tick, as
// it does when ticking all along, so the tick moves what the timer started.
class Starter : public rt::Object {
 public:
  void onTick(rt::TimerEvent&) { clip->gotoAndPlay(2); }
  rt::MovieClip* clip = nullptr;
};

TEST_F(RestingTicks, ATimerOnATicksTimeRunsBeforeThatTick) {
  auto timer = std::make_shared<rt::Timer>(5000, 1);
  auto starter = std::make_shared<Starter>();
  starter->clip = &blink();
  timer->addEventListener(rt::TimerEvent::TIMER, starter.get(), &Starter::onTick);
  timer->start();

  sleepAndRun(60'000'000);
  EXPECT_EQ(p.clock.now(), 5'000'000);
  EXPECT_EQ(p.player->frameTicks(), 120u);
  EXPECT_EQ(blink().currentFrame(), 3);  // frame 2 from the timer, 3 from tick 120
  EXPECT_EQ(loop().lostTime(), 0);
}

TEST(LazyTasks, AreNoStallWhileUnwantedAndOneWhenWanted) {
  rt::VirtualClock clock;
  rt::EventLoop loop(clock);
  bool wanted = false;
  int ran = 0;
  loop.scheduleLazy(1'000, [&] { ++ran; }, [&] { return wanted; });
  loop.schedule(5'000'000, [&] { ++ran; });
  EXPECT_EQ(loop.nextWakeOnClock(), 5'000'000);

  clock.set(5'000'000);  // slept past the lazy task
  loop.runDue();
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(loop.lostTime(), 0);

  wanted = true;
  loop.scheduleLazy(5'100'000, [&] { ++ran; }, [&] { return wanted; });
  EXPECT_EQ(loop.nextWakeOnClock(), 5'100'000);
  clock.set(65'100'000);  // stopped for a minute while it was wanted
  loop.runDue();
  EXPECT_EQ(ran, 3);
  EXPECT_EQ(loop.lostTime(), 60'000'000);
}

}  // namespace

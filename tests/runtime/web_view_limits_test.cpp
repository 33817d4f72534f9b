// What keeps a web view's page in check without the web view itself: the
// window around a person's tap in which one thing may leave the program, and
// the rate of lines and reloads a page can cause. On the virtual clock.
#include <gtest/gtest.h>

#include "runtime/rate_limit.hpp"
#include "runtime/tap_window.hpp"

namespace {

constexpr rt::Micros kSecond = 1'000'000;

TEST(TapWindow, OneThingPerTapWithinTheWindow) {
  rt::VirtualClock clock;
  rt::TapWindow taps(clock, kSecond);
  clock.set(5 * kSecond);
  EXPECT_FALSE(taps.take()) << "no tap yet";

  taps.tapped();
  clock.set(5 * kSecond + kSecond / 2);
  EXPECT_TRUE(taps.take());
  EXPECT_FALSE(taps.take()) << "a second thing on the same tap";

  // Late: the window has closed.
  taps.tapped();
  clock.set(7 * kSecond + 1);
  EXPECT_FALSE(taps.take());
  EXPECT_FALSE(taps.take());

  // Just in time, at the window's last microsecond.
  taps.tapped();
  clock.set(8 * kSecond + 1);
  EXPECT_TRUE(taps.take());
}

TEST(TapWindow, TwoQuickTapsStillAllowOneThingAtATime) {
  rt::VirtualClock clock;
  rt::TapWindow taps(clock, kSecond);
  taps.tapped();
  clock.set(kSecond / 10);
  taps.tapped();
  EXPECT_TRUE(taps.take());
  EXPECT_FALSE(taps.take());
  // The second tap's window runs from the second tap.
  taps.tapped();
  clock.set(kSecond / 10 + kSecond);
  EXPECT_TRUE(taps.take());
}

// The window runs from the press to a second after the lift, however long
// the finger stays down; a press that slides off before the lift is no tap.
TEST(TapWindow, LastsFromThePressUntilASecondAfterTheLift) {
  struct Case {
    const char* what;
    rt::Micros held;       // press to lift; -1: still down when asked
    bool liftedOnIt;
    rt::Micros askedLate;  // after the lift (or after the press while still down)
    bool allowed;
  };
  const Case cases[] = {
      {"a quick tap, asked at once", 100'000, true, 0, true},
      {"a slow tap of 1.5 s, asked just after the lift", 1'500'000, true, 50'000, true},
      {"a slow tap of 4 s, asked at the window's last microsecond", 4 * kSecond, true, kSecond, true},
      {"a slow tap, asked too late", 1'500'000, true, kSecond + 1, false},
      {"held down for 10 s and asked meanwhile", -1, true, 10 * kSecond, true},
      {"slid off before the lift", 1'500'000, false, 0, false},
      {"a quick tap that slid off", 10'000, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::VirtualClock clock;
    rt::TapWindow taps(clock, kSecond);
    clock.set(3 * kSecond);
    taps.pressed();
    if (c.held >= 0) {
      clock.set(3 * kSecond + c.held);
      taps.lifted(c.liftedOnIt);
    }
    clock.set(clock.now() + c.askedLate);
    EXPECT_EQ(taps.take(), c.allowed);
    EXPECT_FALSE(taps.take()) << "a second thing on the same tap";
  }
}

TEST(TapWindow, OneThingPerTapWhileHeldAndALiftAloneIsNoTap) {
  rt::VirtualClock clock;
  rt::TapWindow taps(clock, kSecond);
  taps.lifted(true);
  EXPECT_FALSE(taps.take()) << "a lift with no press before it";
  taps.pressed();
  clock.set(2 * kSecond);
  EXPECT_TRUE(taps.take());
  taps.lifted(true);
  EXPECT_FALSE(taps.take()) << "the lift gives the used tap no second thing";
  // Slid off and back before the lift: no tap.
  taps.pressed();
  taps.slidOff();
  taps.lifted(true);
  EXPECT_FALSE(taps.take());
  // A new press after a slide-off is a tap again.
  taps.pressed();
  taps.lifted(false);
  taps.pressed();
  clock.set(5 * kSecond);
  taps.lifted(true);
  EXPECT_TRUE(taps.take());
}

TEST(RateLimit, OnceASecondAndCountsWhatItHeldBack) {
  rt::VirtualClock clock;
  rt::RateLimit lines(clock, kSecond);
  clock.set(100 * kSecond);
  EXPECT_TRUE(lines.allow()) << "the first is always allowed";
  EXPECT_EQ(lines.heldBack(), 0);
  // A page asking every 20 ms for 3 s: one line a second.
  int allowed = 0;
  for (int ms = 20; ms <= 3000; ms += 20) {
    clock.set(100 * kSecond + ms * 1000);
    if (lines.allow()) {
      ++allowed;
      EXPECT_EQ(lines.heldBack(), 49) << "at " << ms << " ms";
    }
  }
  EXPECT_EQ(allowed, 3);
}

TEST(RateLimit, SaysHowLongUntilTheNextIsAllowed) {
  rt::VirtualClock clock;
  rt::RateLimit reloads(clock, 60 * kSecond);
  EXPECT_EQ(reloads.waitLeft(), 0);
  clock.set(10 * kSecond);
  EXPECT_TRUE(reloads.allow());
  clock.set(25 * kSecond);
  EXPECT_FALSE(reloads.allow());
  EXPECT_EQ(reloads.waitLeft(), 45 * kSecond);
  clock.set(70 * kSecond - 1);
  EXPECT_FALSE(reloads.allow());
  clock.set(70 * kSecond);
  EXPECT_EQ(reloads.waitLeft(), 0);
  EXPECT_TRUE(reloads.allow());
  EXPECT_EQ(reloads.heldBack(), 2);
}

}  // namespace

// Long play on the virtual clock: a scripted child makes 10,000 trips
// from the menu to the game screen and back, tapping 100,000 times in all:
// right and wrong animals in its turns, animals during showings (ignored),
// Continue with and without a saved game, and Menu at any moment. At every
// return to the menu the live display objects, listeners and running
// timers are back at their resting counts and the store holds valid
// values; the heap stays flat from the first thousand trips to the last.
//
// Under the sanitizers the same child makes a tenth of the trips (the heap
// is theirs to watch there, and leaks are LeakSanitizer's).
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "runtime/display_object.hpp"
#include "runtime/event_dispatcher.hpp"
#include "tests/faults/game_play.hpp"
#include "runtime/random_source.hpp"
#include "tests/support/temp_dir.hpp"
#include "runtime/timer.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define DORV_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DORV_SANITIZED 1
#endif
#endif

namespace faults {
namespace {

#ifdef DORV_SANITIZED
constexpr int kScale = 10;
constexpr bool kHeapIsMalloc = false;  // the sanitizer's allocator: mallinfo2 cannot see it
#else
constexpr int kScale = 1;
constexpr bool kHeapIsMalloc = true;
#endif
constexpr int kRoundTrips = 10'000 / kScale;
constexpr std::int64_t kTaps = 100'000 / kScale;

std::size_t heapInUse() {
  const struct mallinfo2 m = ::mallinfo2();
  return m.uordblks + m.hblkhd;
}

struct Resting {
  std::size_t displayObjects, listeners, timers;
  bool operator==(const Resting&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Resting& r) {
  return os << r.displayObjects << " display objects, " << r.listeners << " listeners, " << r.timers
            << " running timers";
}
Resting restingNow() {
  return {rt::DisplayObject::liveCount(), rt::EventDispatcher::liveListenerCount(), rt::Timer::runningCount()};
}

bool isWhole(const nlohmann::json& j) { return j.is_number_integer(); }

class ScriptedChild {
 public:
  ScriptedChild(ProgramSession& s, unsigned seed) : s_(s), random_(seed) {}

  std::int64_t taps = 0, tapsDuringShowings = 0, wrongTaps = 0, rightTaps = 0, levels = 0;
  int best = 0;

  // From the menu: into the game, a visit of some taps, and back.
  void roundTrip() {
    const bool saved = rt::looseGreater(s_.stored().get("Score"), 0);
    if (chance(0.05)) {
      tap("Continue");  // with no saved game it does nothing
      if (!saved) {
        ASSERT_EQ(s_.rootFrame(), game::MENU_FRAME);
      }
    }
    if (s_.rootFrame() == 3) tap(saved && chance(0.5) ? "Continue" : "newGame");
    ASSERT_EQ(s_.rootFrame(), game::GAME_FRAME);

    // Each visit spends 1 to 19 taps, 10 on average, then leaves.
    for (int budget = std::uniform_int_distribution<int>(1, 19)(random_); budget > 0;) {
      s_.p().ticks(1);
      game::MainTimeline& r = s_.root();
      if (rt::looseEquals(r.regim, "Repeat")) {
        const int expected = int(r.vspishki.as<rt::Array>()->get(r.gFaza).toNumber());
        if (chance(0.15)) {
          tap(kAnimals[(expected + 1 + std::uniform_int_distribution<int>(0, 2)(random_)) % 4]);
          ++wrongTaps;
        } else {
          tap(kAnimals[expected]);
          ++rightTaps;
          best = std::max(best, int(r.score.toNumber()));
          if (rt::looseEquals(r.regim, "See")) ++levels;
        }
        --budget;
      } else if (chance(0.012)) {
        tap(kAnimals[std::uniform_int_distribution<int>(0, 3)(random_)]);
        ++tapsDuringShowings;
        --budget;
      }
    }
    if (chance(0.5)) s_.p().ticks(std::uniform_int_distribution<int>(0, 60)(random_));
    tap("menu");
    ASSERT_EQ(s_.rootFrame(), game::MENU_FRAME);
  }

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  void tap(const char* what) {
    s_.tap(what);
    ++taps;
  }

  ProgramSession& s_;
  std::mt19937 random_;
};

TEST(LongPlay, TenThousandRoundTripsAndAHundredThousandTapsLeaveNothingBehind) {
  // The store in memory: every flush syncs the disk, which would be most
  // of this run's time and is not what it watches.
  TempDir tmp(TempDir::Place::Memory);
  ProgramSession s(tmp.path());
  s.toMenu();
  ASSERT_EQ(s.rootFrame(), game::MENU_FRAME);
  s.p().player->services().random().seed(7);
  ScriptedChild child(s, 20240607);

  Resting resting{};
  std::size_t heapAfterWarmUp = 0, heapPeak = 0;
  const int warmUp = kRoundTrips / 10;
  for (int trip = 1; trip <= kRoundTrips || child.taps < kTaps; ++trip) {
    child.roundTrip();
    if (HasFatalFailure()) return;
    s.p().sink->clear();  // the test's record of voices, not the program's
    if (trip == 1) resting = restingNow();
    ASSERT_EQ(restingNow(), resting) << "after round trip " << trip;

    if (trip % 50 == 0) {
      const auto stored = readStore(tmp.path());
      ASSERT_TRUE(isWhole(stored["Score"]) && stored["Score"] >= 0) << stored;
      ASSERT_TRUE(isWhole(stored["Faza"]) && stored["Faza"] >= 3) << stored;
      ASSERT_TRUE(isWhole(stored["maxScore"]) && stored["maxScore"] >= child.best) << stored;
      ASSERT_EQ(stored.size(), 3u) << stored;
    }
    if (kHeapIsMalloc && trip == warmUp) heapAfterWarmUp = heapInUse();
    if (kHeapIsMalloc && trip > warmUp) heapPeak = std::max(heapPeak, heapInUse());
  }
  EXPECT_GE(child.taps, kTaps);
  EXPECT_GT(child.wrongTaps, kTaps / 20);
  EXPECT_GT(child.tapsDuringShowings, kTaps / 50);
  EXPECT_GT(child.levels, kTaps / 100);
  RecordProperty("taps", std::to_string(child.taps));
  RecordProperty("levels", std::to_string(child.levels));
  RecordProperty("right_taps", std::to_string(child.rightTaps));
  RecordProperty("wrong_taps", std::to_string(child.wrongTaps));
  RecordProperty("taps_during_showings", std::to_string(child.tapsDuringShowings));
  RecordProperty("best", child.best);
  RecordProperty("virtual_seconds", std::to_string(s.p().now() / 1'000'000));
  if (kHeapIsMalloc) {
    // Flat: what a trip may leave behind is a rounding error, not a record.
    RecordProperty("heap_growth_bytes", std::to_string(heapPeak - std::min(heapPeak, heapAfterWarmUp)));
    EXPECT_LT(heapPeak - std::min(heapPeak, heapAfterWarmUp), std::size_t{64} << 10)
        << "heap after warm-up " << heapAfterWarmUp << ", peak later " << heapPeak;
  }
}

}  // namespace
}  // namespace faults

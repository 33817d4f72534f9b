// The Menu button: leaving the game screen detaches the game completely, so
// any number of visits leaves one show timer and one judge per tap.
#include <gtest/gtest.h>

#include "tests/support/program_session.hpp"
#include "runtime/random_source.hpp"

namespace game_test {
namespace {

TEST(LeavingGameScreen, ThousandRoundTripsLeaveOneShowTimerAndOneJudgePerTap) {
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  ProgramSession s(device, std::make_shared<rt::RandomSource>(21));
  s.toMenu();
  const std::size_t timersOnMenu = rt::Timer::runningCount();
  std::size_t listenersAfterFirst = 0;
  for (int trip = 0; trip < 1000; ++trip) {
    s.tap("newGame");
    ASSERT_EQ(s.rootFrame(), game::GAME_FRAME);
    if (trip % 2) s.p().ticks(1);
    s.tap("menu");
    ASSERT_EQ(s.rootFrame(), game::MENU_FRAME);
    ASSERT_EQ(rt::Timer::runningCount(), timersOnMenu);
    if (trip == 0) listenersAfterFirst = rt::EventDispatcher::liveListenerCount();
  }
  EXPECT_EQ(rt::EventDispatcher::liveListenerCount(), listenersAfterFirst);

  s.tap("newGame");
  EXPECT_EQ(rt::Timer::runningCount(), timersOnMenu + 1);
  // One animal per period, no more.
  s.p().advanceMs(game::SHOW_INTERVAL_MS);
  EXPECT_EQ(s.voices(), 1u);
  s.p().advanceMs(game::SHOW_INTERVAL_MS);
  EXPECT_EQ(s.voices(), 2u);
  s.watchShowing(1);
  EXPECT_EQ(s.voices(), 3u);

  const rt::Value first = s.root().vspishki.as<rt::Array>()->get(std::size_t(0));
  s.tap(kAnimals[int(first.toNumber())]);
  EXPECT_EQ(s.voices(), 4u) << "one voice per tap";
  EXPECT_EQ(s.scoreText(), "1") << "one point per tap";
}

TEST(LeavingGameScreen, MenuStoresNothingAndLeavesTheGameStateAlone) {
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  writeStore(*device, {{"maxScore", 8}, {"Score", 4}, {"Faza", 5}});
  ProgramSession s(device);
  s.toMenu();
  s.tap("Continue");
  s.watchShowing(5);
  ASSERT_TRUE(rt::looseEquals(s.root().regim, "Repeat"));
  auto timer = s.root().timer;
  const nlohmann::json held = readStore(*device);
  s.tap("menu");
  EXPECT_EQ(s.rootFrame(), game::MENU_FRAME);
  EXPECT_EQ(readStore(*device), held);
  EXPECT_TRUE(rt::looseEquals(s.root().regim, "Repeat"));
  EXPECT_TRUE(rt::looseEquals(s.root().faza, 5));
  EXPECT_TRUE(rt::strictEquals(s.root().contin, true));
  EXPECT_FALSE(timer->running());
  EXPECT_EQ(timer->listenerCount(), 0u);
}

// The last animal of a showing taken off the stage mid-animation hands
// nothing over.
TEST(LeavingGameScreen, AnimalLeftMidAnimationChangesNothing) {
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  ProgramSession s(device);
  s.toNewGame();
  s.watchShowing(2);
  ASSERT_GE(s.waitForAnimal(), 0);  // the last animal is playing
  auto clip = s.animal(s.animalPlaying());
  s.tap("menu");
  EXPECT_EQ(clip->parent(), nullptr);
  s.p().ticks(60);
  EXPECT_TRUE(rt::looseEquals(s.root().regim, "See")) << "no hand-over from a clip off the stage";
  EXPECT_EQ(s.rootFrame(), game::MENU_FRAME);
}

}  // namespace
}  // namespace game_test

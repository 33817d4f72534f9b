// Judging taps: a wrong tap at any point of the turn starts over, and the
// child's game as a whole goes on level after level.
#include <gtest/gtest.h>

#include "tests/support/program_session.hpp"
#include "runtime/random_source.hpp"

namespace game_test {
namespace {

class WrongTap : public ::testing::TestWithParam<int> {};

TEST_P(WrongTap, StartsOverAtLengthThreeWithScoreZero) {
  const int position = GetParam();
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  writeStore(*device, {{"maxScore", 30}, {"Score", 7}, {"Faza", 4}});
  ProgramSession s(device, std::make_shared<rt::RandomSource>(11));
  s.toMenu();
  s.tap("Continue");
  std::vector<int> shown = s.watchShowing(4);
  for (int k = 0; k < position; ++k) s.tap(kAnimals[shown[std::size_t(k)]]);
  EXPECT_EQ(s.scoreText(), std::to_string(7 + position));

  const std::size_t voices = s.voices();
  s.tap(kAnimals[(shown[std::size_t(position)] + 2) % 4]);
  EXPECT_EQ(s.voices(), voices) << "a wrong tap plays nothing";
  EXPECT_EQ(s.message(), movie::kLossLabel);
  EXPECT_EQ(s.scoreText(), "0");
  EXPECT_EQ(readStore(*device), (nlohmann::json{{"maxScore", 30}, {"Score", 0}, {"Faza", 3}}));
  s.tap(kAnimals[shown[0]]);
  EXPECT_EQ(s.voices(), voices) << "taps are ignored until the next showing ends";

  // The next showing, three animals, starts one period after the wrong tap.
  s.p().advanceMs(game::SHOW_INTERVAL_MS - 1);
  EXPECT_EQ(s.voices(), voices);
  EXPECT_EQ(s.message(), movie::kLossLabel);
  s.p().advanceMs(1);
  EXPECT_EQ(s.voices(), voices + 1);
  EXPECT_EQ(s.message(), "instructions");
  s.watchShowing(2);
  s.p().advanceMs(game::SHOW_INTERVAL_MS);
  EXPECT_EQ(s.voices(), voices + 3) << "exactly three animals";
  EXPECT_EQ(s.root().vspishki.as<rt::Array>()->length(), 4u) << "rebuilt in the same array";
}

INSTANTIATE_TEST_SUITE_P(Game, WrongTap, ::testing::Values(0, 1, 3));

// A child who never errs: levels follow one another, each one animal
// longer, and the score and best grow by one per tap.
TEST(JudgingTaps, APerfectChildClimbsLevelAfterLevel) {
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  ProgramSession s(device, std::make_shared<rt::RandomSource>(12));
  s.toNewGame();
  int score = 0;
  for (int length = 3; length <= 7; ++length) {
    std::vector<int> shown = s.watchShowing(length);
    ASSERT_EQ(shown.size(), std::size_t(length));
    for (std::size_t k = 1; k < shown.size(); ++k) EXPECT_NE(shown[k], shown[k - 1]);
    for (int a : shown) {
      s.tap(kAnimals[a]);
      ++score;
      s.p().advanceMs(300);
    }
    EXPECT_EQ(s.scoreText(), std::to_string(score));
    EXPECT_EQ(s.bestText(), std::to_string(score));
    EXPECT_EQ(s.message(), movie::kNewLevelLabel);
  }
  EXPECT_EQ(readStore(*device)["maxScore"], score);
}

// A finger that lands on one animal and slides onto another before it
// lifts taps neither, whichever of the two is the right one; the next real
// tap is judged as usual.
TEST(JudgingTaps, ASlideFromOneAnimalToAnotherTapsNeither) {
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  ProgramSession s(device, std::make_shared<rt::RandomSource>(13));
  s.toNewGame();
  std::vector<int> shown = s.watchShowing(3);
  const int right = shown[0], wrong = (shown[0] + 1) % 4;
  const std::size_t voices = s.voices();
  const std::string message = s.message();
  for (auto [from, to] : {std::pair{right, wrong}, std::pair{wrong, right}}) {
    SCOPED_TRACE(std::string(kAnimals[from]) + " to " + kAnimals[to]);
    Point landing = centreOf(kAnimals[from]), lifting = centreOf(kAnimals[to]);
    s.pointer().press(landing.x, landing.y);
    s.pointer().move((landing.x + lifting.x) / 2, (landing.y + lifting.y) / 2);
    s.pointer().move(lifting.x, lifting.y);
    s.pointer().release(lifting.x, lifting.y);
    s.pointer().leave();
    s.p().advanceMs(300);
    EXPECT_EQ(s.voices(), voices);
    EXPECT_EQ(s.scoreText(), "0");
    EXPECT_EQ(s.message(), message);
  }
  s.tap(kAnimals[right]);
  EXPECT_EQ(s.scoreText(), "1");
  EXPECT_EQ(s.voices(), voices + 1);
}

}  // namespace
}  // namespace game_test

// Showing the sequence and handing the turn to the player: timing on the
// virtual clock, and which values select an animal.
#include <gtest/gtest.h>

#include "tests/support/program_session.hpp"

namespace game_test {
namespace {

// Each period is stepped in two parts, all but the last microsecond and then that microsecond, so
// an animal that comes early fails the first check and a late one the second.
TEST(Showing, FirstAnimalExactly2400MsAfterEnteringThenOneEvery2400Ms) {
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  ProgramSession s(device);
  s.toMenu();
  s.p().advanceMs(123.4);  // enter between frame ticks
  s.tap("newGame");
  EXPECT_EQ(s.scoreText(), "0");
  EXPECT_EQ(s.message(), "instructions");
  EXPECT_FALSE(readStore(*device).contains("Faza"));

  for (int k = 1; k <= 3; ++k) {
    s.p().advanceMs(game::SHOW_INTERVAL_MS - 0.001);
    EXPECT_EQ(s.voices(), std::size_t(k - 1)) << "animal " << k << " too early";
    s.p().advanceMs(0.001);
    ASSERT_EQ(s.voices(), std::size_t(k)) << "animal " << k << " not on time";
    if (k == 1) {
      // The first tick saved the game and flushed before the animal showed.
      EXPECT_EQ(readStore(*device), (nlohmann::json{{"maxScore", -1}, {"Score", 0}, {"Faza", 3}}));
    }
  }
}

// A showing whose last animal is `last`, with the same animal shown first
// too: only the last one's end hands the turn over, `frames` frame ticks
// after it starts.
struct HandOverCase {
  int last;
  int frames;
};

void PrintTo(const HandOverCase& c, std::ostream* os) {
  *os << kAnimals[c.last] << ", " << c.frames << " ticks";
}

class HandOver : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(HandOver, ComesWhenTheLastAnimalReachesItsLastFrameAndNotBefore) {
  const auto [last, frames] = GetParam();
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  ProgramSession s(device);
  s.toNewGame();
  auto sequence = s.root().vspishki.as<rt::Array>();
  // The middle animal differs from its neighbours, as in a generated sequence: for last = 3 this
  // gives 3, 0, 3.
  const int shown[] = {last, (last + 1) % 4, last};
  // The generated animals are replaced before the first timer tick shows one. A new game has
  // three, so all of them are covered.
  for (int k = 0; k < 3; ++k) sequence->set(std::size_t(k), rt::Value(shown[k]));

  for (int k = 0; k < 3; ++k) ASSERT_EQ(s.waitForAnimal(), shown[k]);
  // The voice records the frame ticks run before the animal started.
  const std::uint64_t started = s.p().sink->starts().back().tick;
  const std::size_t voicesBefore = s.voices();
  // One tick short of the end the mode is still See, so the tap below must change neither the
  // voices nor the score nor the message.
  s.p().runToTick(started + frames - 1);
  EXPECT_TRUE(rt::looseEquals(s.root().regim, "See"));
  s.tap(kAnimals[shown[0]]);  // right, but too early: ignored
  EXPECT_EQ(s.voices(), voicesBefore);
  EXPECT_EQ(s.scoreText(), "0");
  EXPECT_EQ(s.message(), "instructions");
  EXPECT_TRUE(s.root().timer->running());

  // The very next tick hands over: the position goes back to 0 so that the taps are judged from
  // the first animal on, and the timer is stopped with its count cleared.
  s.p().runToTick(started + frames);
  EXPECT_TRUE(rt::looseEquals(s.root().regim, "Repeat"));
  EXPECT_TRUE(rt::looseEquals(s.root().gFaza, 0));
  EXPECT_FALSE(s.root().timer->running());
  EXPECT_EQ(s.root().timer->currentCount(), 0);
  s.tap(kAnimals[shown[0]]);
  EXPECT_EQ(s.voices(), voicesBefore + 1);
  EXPECT_EQ(s.scoreText(), "1");
}

// A clip that starts on frame 1 reaches frame N after N - 1 ticks, hence the subtraction; a last
// frame of 20 would give 19 ticks.
INSTANTIATE_TEST_SUITE_P(Game, HandOver,
                         ::testing::Values(HandOverCase{0, movie::kCatLastFrame - 1},
                                           HandOverCase{1, movie::kLionLastFrame - 1},
                                           HandOverCase{2, movie::kDogLastFrame - 1},
                                           HandOverCase{3, movie::kCowLastFrame - 1}),
                         [](const auto& info) { return std::string(kAnimals[info.param.last]); });

TEST(Showing, TicksDuringThePlayersTurnChangeNothing) {
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  // The best score of 50 is far above the 3 points reached here, so the second right tap is
  // answered with the plain correct message and not with a record.
  writeStore(*device, {{"maxScore", 50}, {"Score", 1}, {"Faza", 3}});
  ProgramSession s(device);
  s.toMenu();
  s.tap("Continue");
  std::vector<int> shown = s.watchShowing(3);
  s.tap(kAnimals[shown[0]]);
  EXPECT_TRUE(s.root().timer->running()) << "a judged tap re-arms the show timer";
  const std::size_t voices = s.voices();
  s.p().advanceMs(3 * game::SHOW_INTERVAL_MS + 100);  // the re-armed timer ticks three times
  EXPECT_EQ(s.voices(), voices);
  EXPECT_EQ(s.animalPlaying(), -1);
  // One right tap has moved the position to 1, and the three ticks leave it there; in a showing
  // each tick would advance it.
  EXPECT_TRUE(rt::looseEquals(s.root().gFaza, 1));
  // The score in play is already 2 here, yet the store still holds the 1 it was loaded with.
  EXPECT_EQ(readStore(*device)["Score"], 1) << "nothing saved in the turn";
  s.tap(kAnimals[shown[1]]);
  EXPECT_EQ(s.message(), movie::kCorrectLabel);
  EXPECT_EQ(s.scoreText(), "3");
}

struct SelectCase {
  const char* name;
  rt::Value index;
  int animal;          // perecluchatel (strict): -1 none
  const char* kkkk;    // loose: nullptr for undefined
};

void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class AnimalSelection : public ::testing::TestWithParam<SelectCase> {};

TEST_P(AnimalSelection, StrictForPlayingLooseForNaming) {
  const SelectCase& c = GetParam();
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  ProgramSession s(device);
  s.toNewGame();
  s.root().perecluchatel(c.index);
  s.p().ticks(1);
  EXPECT_EQ(s.animalPlaying(), c.animal);
  if (c.animal < 0) {
    EXPECT_EQ(s.voices(), 0u);
  } else {
    ASSERT_EQ(s.voices(), 1u);
    // Ordered by animal index, so the voice must belong to the clip that plays.
    const char* voices[] = {"z_cat", "z_lion", "z_dog", "z_korova"};
    EXPECT_EQ(s.lastVoice(), voices[c.animal]);
  }
  rt::Value name = s.root().kkkk(c.index);
  if (c.kkkk) EXPECT_TRUE(rt::strictEquals(name, c.kkkk)) << name.toString();
  else EXPECT_TRUE(name.isUndefined()) << name.toString();
}

// The string "1" and true are loosely but not strictly equal to 1, so they name the lion and play
// nothing. Null is not even loosely equal to 0, so it neither plays nor names the cat.
INSTANTIATE_TEST_SUITE_P(
    Game, AnimalSelection,
    ::testing::Values(SelectCase{"Zero", 0, 0, "cat"}, SelectCase{"One", 1, 1, "lion"},
                      SelectCase{"Two", 2, 2, "dog"}, SelectCase{"Three", 3, 3, "korova"},
                      SelectCase{"ThreeAsDouble", 3.0, 3, "korova"}, SelectCase{"Four", 4, -1, nullptr},
                      SelectCase{"MinusOne", -1, -1, nullptr}, SelectCase{"Undefined", rt::Value(), -1, nullptr},
                      SelectCase{"Null", rt::Value::null(), -1, nullptr},
                      SelectCase{"StringOne", "1", -1, "lion"}, SelectCase{"True", true, -1, "lion"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test

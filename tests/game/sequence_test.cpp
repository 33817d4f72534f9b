// Sequence generation: uniform animals, never one twice in a row, exactly
// the stored length.
#include <gtest/gtest.h>

#include "tests/support/program_session.hpp"
#include "tests/support/running_services.hpp"

namespace game_test {
namespace {

// The random source is built with a fixed seed, so the counts are the same in each run and the 1%
// tolerance cannot fail by chance. The sequence is built on a bare timeline, with the wanted
// length in faza and no session around it.
TEST(Sequence, NoAnimalFollowsItselfAndEachHasItsShare) {
  constexpr int kLength = 100000;
  RunningServices running(std::make_shared<rt::RandomSource>(31));
  auto root = std::make_shared<game::MainTimeline>();
  root->vspishki = std::make_shared<rt::Array>();
  root->faza = kLength;
  root->generateSequence();
  auto sequence = root->vspishki.as<rt::Array>();
  ASSERT_EQ(sequence->length(), std::size_t(kLength));
  int counts[4] = {};
  int repeats = 0;
  for (std::size_t k = 0; k < sequence->length(); ++k) {
    const rt::Value v = sequence->get(k);
    const double a = v.toNumber();
    // This stops the test before a wrong value can be used as an index into counts, which has four
    // places.
    ASSERT_TRUE(a == 0 || a == 1 || a == 2 || a == 3) << v.toString();
    ++counts[int(a)];
    // The check on k comes first because k is unsigned, and k - 1 would wrap round at the first
    // element.
    if (k > 0 && rt::looseEquals(v, sequence->get(k - 1))) ++repeats;
  }
  EXPECT_EQ(repeats, 0);
  // An even share is 25000, so each count may lie between 24750 and 25250.
  for (int a = 0; a < 4; ++a) EXPECT_NEAR(counts[a], kLength / 4.0, kLength / 4.0 * 0.01) << kAnimals[a];
  EXPECT_TRUE(rt::looseEquals(root->i, kLength));
}

TEST(Sequence, ShorterSequenceKeepsTheTailOfTheLongerOne) {
  auto root = std::make_shared<game::MainTimeline>();
  // Nines cannot be mistaken for animals, which are 0 to 3, so they show which places were
  // written. With faza 3, places 0 to 2 are overwritten and 3 to 5 keep their 9.
  auto array = std::make_shared<rt::Array>(std::vector<rt::Value>{9, 9, 9, 9, 9, 9});
  root->vspishki = array;
  root->faza = 3;
  root->generateSequence();
  EXPECT_EQ(array->length(), 6u);
  for (std::size_t k = 3; k < 6; ++k) EXPECT_TRUE(rt::strictEquals(array->get(k), 9));
  EXPECT_FALSE(rt::strictEquals(array->get(std::size_t(0)), 9));
}

// Continue with a stored length that is not a usual one.
struct RestoredCase {
  const char* name;
  nlohmann::json faza;  // null: no key
  std::size_t elements;
  int animalsShown;  // within five periods
};

void PrintTo(const RestoredCase& c, std::ostream* os) { *os << c.name; }

class RestoredLength : public ::testing::TestWithParam<RestoredCase> {};

TEST_P(RestoredLength, BuildsExactlyThatManyAndShowsThem) {
  const RestoredCase& c = GetParam();
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  nlohmann::json store{{"maxScore", 9}, {"Score", 2}};
  // A null faza leaves the key out altogether, which is not the same as storing null.
  if (!c.faza.is_null()) store["Faza"] = c.faza;
  writeStore(*device, store);
  ProgramSession s(device);
  s.toMenu();
  s.tap("Continue");
  EXPECT_EQ(s.root().vspishki.as<rt::Array>()->length(), c.elements);
  // The extra 100 ms puts the clock past the fifth tick, by which time an empty showing has
  // counted gFaza up to 5.
  s.p().advanceMs(5 * game::SHOW_INTERVAL_MS + 100);
  EXPECT_EQ(s.voices(), std::size_t(c.animalsShown));
  if (c.elements == 1) {
    EXPECT_TRUE(rt::looseEquals(s.root().regim, "Repeat")) << "one animal, then the turn";
  } else {
    // Nothing ends an empty showing: the position runs on, the timer too.
    EXPECT_TRUE(rt::looseEquals(s.root().regim, "See"));
    EXPECT_TRUE(rt::looseEquals(s.root().gFaza, 5));
    s.tap("menu");
    EXPECT_EQ(s.rootFrame(), game::MENU_FRAME);
  }
}

INSTANTIATE_TEST_SUITE_P(Game, RestoredLength,
                         ::testing::Values(RestoredCase{"One", 1, 1, 1}, RestoredCase{"Zero", 0, 0, 0},
                                           RestoredCase{"Negative", -2, 0, 0},
                                           RestoredCase{"Missing", nullptr, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test

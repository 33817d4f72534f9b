// Start-up: splash, loading frame and the store's first-run set-up, up to
// the main menu's best score.
#include <gtest/gtest.h>

#include "tests/support/program_session.hpp"

namespace game_test {
namespace {

std::string savedText(const rt::MemoryStoreBackend& device) {
  auto saved = device.saved.find(game::kStoreName);
  return saved == device.saved.end() ? "" : saved->second;
}

TEST(StartUp, GameStateIsUndefinedUntilTheLoadingFrameAndTheMenuComesAtTheSecondTick) {
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  ProgramSession s(device);
  game::MainTimeline& r = s.root();
  EXPECT_EQ(s.rootFrame(), movie::kSplashFrame);
  for (const rt::Value* v : {&r.contin, &r.vspishki, &r.score, &r.faza, &r.gFaza, &r.i, &r.regim})
    EXPECT_TRUE(v->isUndefined()) << v->kindName();
  EXPECT_FALSE(r.gamevars || r.timer || r.s1 || r.s2 || r.s3 || r.s4);

  s.p().ticks(1);
  EXPECT_EQ(s.rootFrame(), movie::kLoadingFrame);
  ASSERT_TRUE(r.gamevars);
  EXPECT_TRUE(rt::strictEquals(r.contin, false));
  auto panel = r.ads;
  ASSERT_TRUE(panel);

  s.p().ticks(1);
  EXPECT_EQ(s.rootFrame(), game::MENU_FRAME);
  s.p().ticks(100);
  EXPECT_EQ(s.rootFrame(), game::MENU_FRAME);
  EXPECT_TRUE(r.regim.isUndefined());

  // The panel is one instance for the whole run, whatever the screens do.
  s.tap("newGame");
  s.tap("menu");
  EXPECT_EQ(s.rootFrame(), game::MENU_FRAME);
  EXPECT_EQ(r.ads, panel);
  EXPECT_EQ(r.children().back().object, panel);
}

struct StoreCase {
  const char* name;
  const char* before;  // the store file as an earlier run left it; "" for none
  const char* shown;   // the menu's best-score text
  nlohmann::json after;
  bool rewritten;      // the first-run values were written and flushed
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class StoreSetUp : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreSetUp, WritesFirstRunValuesOnlyWhenTheBestScoreReadsFalse) {
  const StoreCase& c = GetParam();
  auto device = std::make_shared<rt::MemoryStoreBackend>();
  if (*c.before) device->saved[game::kStoreName] = c.before;
  ProgramSession s(device);
  s.toMenu();

  EXPECT_EQ(s.bestText(), c.shown);
  EXPECT_TRUE(rt::strictEquals(s.root().contin, false));
  const nlohmann::json held = readStore(*device);
  EXPECT_EQ(held, c.after);
  if (c.rewritten) {
    // Written as integers, as the device will read them back.
    EXPECT_TRUE(held["maxScore"].is_number_integer());
    EXPECT_TRUE(held["Score"].is_number_integer());
  } else {
    EXPECT_EQ(savedText(*device), c.before) << "the store was flushed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Game, StoreSetUp,
    ::testing::Values(
        StoreCase{"FirstRun", "", "Нет", {{"maxScore", -1}, {"Score", 0}}, true},
        StoreCase{"BestZeroCountsAsFirstRun", R"({"maxScore":0,"Score":7,"Faza":5})", "Нет",
                  {{"maxScore", -1}, {"Score", 0}, {"Faza", 5}}, true},
        StoreCase{"BestAbsent", R"({"Score":3,"Faza":4})", "Нет",
                  {{"maxScore", -1}, {"Score", 0}, {"Faza", 4}}, true},
        StoreCase{"NoBestYet", R"({"maxScore":-1,"Score":0})", "Нет", {{"maxScore", -1}, {"Score", 0}}, false},
        StoreCase{"BestOfOne", R"({"maxScore":1,"Score":0,"Faza":3})", "1",
                  {{"maxScore", 1}, {"Score", 0}, {"Faza", 3}}, false},
        StoreCase{"BestOfTwentyFive", R"({"maxScore":25,"Score":4,"Faza":5})", "25",
                  {{"maxScore", 25}, {"Score", 4}, {"Faza", 5}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test

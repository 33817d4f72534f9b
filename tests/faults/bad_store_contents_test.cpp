// Store files the game never wrote, through the whole program: what it
// cannot read is moved aside and the run is a first run; values it can
// read are taken as they are (a best score that reads as false is a first
// run). Every case then plays a won and a lost level, and a restart finds
// a file that parses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/faults/game_play.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace faults {
namespace {

struct BadStore {
  const char* name;
  std::string file;       // what lies on the device before the run
  bool movedAside;        // kept beside the store for a look later
  const char* menuBest;   // the menu's best-score text
  json afterStart;        // the store after start-up; null: left as it was
  const char* continued;  // the score field after Continue; null: Continue does nothing
  std::size_t sequence;   // animals built for the continued game
  json bestAfterPlay;     // maxScore once a level of 3 has been won
  std::size_t stderrLines;
};

const json kFirstRun = {{"maxScore", -1}, {"Score", 0}};
const json kLeftAsItWas = nullptr;

void PrintTo(const BadStore& c, std::ostream* os) { *os << c.name; }

class BadStoreContents : public ::testing::TestWithParam<BadStore> {};

TEST_P(BadStoreContents, AreTakenAsTheyAreOrMovedAsideAndTheGamePlaysOn) {
  const BadStore& c = GetParam();
  TempDir tmp;
  const fs::path file = storeFile(tmp.path());
  writeBytes(file, c.file);
  std::shared_ptr<rt::RecordedDiagnostics> said;
  {
    ProgramSession s(tmp.path());
    said = s.p().diagnostics;
    s.toMenu();
    EXPECT_EQ(s.bestText(), c.menuBest);
    if (c.afterStart.is_null()) {
      EXPECT_EQ(fileBytes(file), c.file);
    } else {
      EXPECT_EQ(readStore(tmp.path()), c.afterStart);
    }

    s.tap("Continue");
    if (c.continued) {
      ASSERT_EQ(s.rootFrame(), game::GAME_FRAME);
      EXPECT_EQ(s.scoreText(), c.continued);
      EXPECT_EQ(s.root().vspishki.as<rt::Array>()->length(), c.sequence);
      s.p().advanceMs(10'000);  // whatever the showing makes of it
      s.tap("menu");
    }
    ASSERT_EQ(s.rootFrame(), game::MENU_FRAME);
    winALevelThenLoseOne(s);
  }
  const std::string err = said->text();
  EXPECT_EQ(lineCount(err), c.stderrLines) << err;

  bool asideFound = false;
  for (const auto& name : entries(tmp.path()))
    if (name.starts_with(file.filename().string() + ".corrupt-")) {
      asideFound = true;
      EXPECT_EQ(fileBytes(tmp.path() / name), c.file) << "the damaged file is kept as it was";
    }
  EXPECT_EQ(asideFound, c.movedAside);

  // A restart reads what the game saved: the lost level's start, and the
  // best as the game's loose ordering left it.
  const json saved = readStore(tmp.path());
  EXPECT_EQ(saved["Score"], 0);
  EXPECT_EQ(saved["Faza"], 3);
  EXPECT_EQ(saved["maxScore"], c.bestAfterPlay);
  // Keys the game does not know stay as they were (where this test's
  // parser, which stops at a number beyond a double, can tell).
  const json before = json::parse(c.file, nullptr, false);
  if (!c.movedAside && !before.is_discarded()) {
    for (const auto& [key, value] : before.items()) {
      if (key != "maxScore" && key != "Score" && key != "Faza") {
        EXPECT_EQ(saved[key], value) << key;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Store, BadStoreContents,
    ::testing::Values(
        BadStore{"NotJson", "Score: 5\n", true, "Нет", kFirstRun, nullptr, 0, 3, 1},
        BadStore{"Empty", "", true, "Нет", kFirstRun, nullptr, 0, 3, 1},
        BadStore{"CutShort", R"({"maxScore": 12, "Score")", true, "Нет", kFirstRun, nullptr, 0, 3, 1},
        BadStore{"NotUtf8", "{\"maxScore\": \"\xff\"}", true, "Нет", kFirstRun, nullptr, 0, 3, 1},
        // A number beyond a double is read as the language reads it.
        BadStore{"NumberBeyondDouble", R"({"maxScore":7,"Score":1e400,"Faza":3})", false, "7", kLeftAsItWas,
                 "Infinity", 3, 7, 0},
        BadStore{"NaNLiteral", R"({"maxScore":NaN})", true, "Нет", kFirstRun, nullptr, 0, 3, 1},
        BadStore{"Array", "[12, 5, 4]", true, "Нет", kFirstRun, nullptr, 0, 3, 1},
        BadStore{"String", R"("12")", true, "Нет", kFirstRun, nullptr, 0, 3, 1},
        BadStore{"Number", "12", true, "Нет", kFirstRun, nullptr, 0, 3, 1},
        BadStore{"Null", "null", true, "Нет", kFirstRun, nullptr, 0, 3, 1},
        BadStore{"ByteOrderMark", "\xEF\xBB\xBF{\"maxScore\":4,\"Score\":1,\"Faza\":3}", false, "4", kLeftAsItWas,
                 "1", 3, 4, 0},
        BadStore{"NumericStrings", R"({"maxScore":"12","Score":"5","Faza":"4"})", false, "12", kLeftAsItWas, "5",
                 4, "12", 0},
        BadStore{"WordStrings", R"({"maxScore":"lots","Score":"some","Faza":"many"})", false, "Нет",
                 kLeftAsItWas, nullptr, 0, "lots", 0},
        BadStore{"EmptyStringBest", R"({"maxScore":"","Score":5,"Faza":4})", false, "Нет",
                 {{"maxScore", -1}, {"Score", 0}, {"Faza", 4}}, nullptr, 0, 3, 0},
        BadStore{"Negatives", R"({"maxScore":-7,"Score":-2,"Faza":-3})", false, "Нет", kLeftAsItWas, nullptr, 0,
                 3, 0},
        BadStore{"ZeroBest", R"({"maxScore":0,"Score":6,"Faza":5})", false, "Нет",
                 {{"maxScore", -1}, {"Score", 0}, {"Faza", 5}}, nullptr, 0, 3, 0},
        BadStore{"Fractions", R"({"maxScore":2.5,"Score":1.5,"Faza":3.5})", false, "2.5", kLeftAsItWas, "1.5", 4,
                 3, 0},
        BadStore{"HugeNumbers", R"({"maxScore":1e300,"Score":1e20,"Faza":5})", false, "1e+300", kLeftAsItWas,
                 "100000000000000000000", 5, 1e300, 0},
        // Numbers are doubles in the language: 2^53 + 1 is 2^53.
        BadStore{"HugeIntegers", R"({"maxScore":9223372036854775807,"Score":9007199254740993,"Faza":3})", false,
                 "9223372036854776000", kLeftAsItWas, "9007199254740992", 3, 9223372036854775807.0, 0},
        BadStore{"NaNLikeStrings", R"({"maxScore":"NaN","Score":"NaN","Faza":"NaN"})", false, "Нет",
                 kLeftAsItWas, nullptr, 0, "NaN", 0},
        BadStore{"Nulls", R"({"maxScore":null,"Score":null,"Faza":null})", false, "Нет",
                 {{"maxScore", -1}, {"Score", 0}, {"Faza", nullptr}}, nullptr, 0, 3, 0},
        BadStore{"InfinityStrings", R"({"maxScore":"Infinity","Score":"Infinity","Faza":"4"})", false, "Infinity",
                 kLeftAsItWas, "Infinity", 4, "Infinity", 0},
        BadStore{"Booleans", R"({"maxScore":true,"Score":true,"Faza":true})", false, "true", kLeftAsItWas, "true",
                 1, 3, 0},
        BadStore{"NoKeys", "{}", false, "Нет", kFirstRun, nullptr, 0, 3, 0},
        BadStore{"OnlyBest", R"({"maxScore":5})", false, "5", kLeftAsItWas, nullptr, 0, 5, 0},
        BadStore{"NoLength", R"({"maxScore":5,"Score":3})", false, "5", kLeftAsItWas, "3", 0, 5, 0},
        BadStore{"ExtraKeys", R"({"maxScore":5,"Score":0,"Faza":3,"volume":0.5,"names":["a","b"]})", false, "5",
                 kLeftAsItWas, nullptr, 0, 5, 0},
        // Objects and arrays are the language's values: an object is true
        // but neither above 0 nor below a score; [12] compares as 12.
        BadStore{"ObjectBest", R"({"maxScore":{"best":9},"Score":4,"Faza":4})", false, "Нет", kLeftAsItWas, "4",
                 4, {{"best", 9}}, 0},
        BadStore{"ArrayBest", R"({"maxScore":[12],"Score":0,"Faza":3})", false, "12", kLeftAsItWas, nullptr, 0,
                 {12}, 0},
        BadStore{"ArrayOfObjects", R"({"maxScore":7,"Score":2,"Faza":3,"history":[{"s":1},{"s":[2,null]}]})", false,
                 "7", kLeftAsItWas, "2", 3, 7, 0},
        BadStore{"NestedTooDeep", R"({"maxScore":5,"deep":)" + std::string(64, '[') + std::string(64, ']') + "}",
                 true, "Нет", kFirstRun, nullptr, 0, 3, 1},
        // A length no child reaches builds as many animals as the game can
        // hold (100000), with one line saying so, instead of taking all memory.
        BadStore{"HugeLength", R"({"maxScore":5,"Score":2,"Faza":1e12})", false, "5", kLeftAsItWas, "2", 100000, 5,
                 1},
        BadStore{"EndlessLength", R"({"maxScore":5,"Score":2,"Faza":"Infinity"})", false, "5", kLeftAsItWas, "2",
                 100000, 5, 1},
        BadStore{"DuplicateKeys", R"({"maxScore":5,"maxScore":9,"Score":1,"Faza":3})", false, "9", kLeftAsItWas,
                 "1", 3, 9, 0}),
    [](const ::testing::TestParamInfo<BadStore>& info) { return std::string(info.param.name); });

// The game says once per run that a saved length is beyond what it builds,
// however often it builds a sequence from it.
TEST(BadStoreContentsOnce, LengthBeyondTheLimitIsReportedOncePerRun) {
  TempDir tmp;
  writeBytes(storeFile(tmp.path()), R"({"maxScore":5,"Score":2,"Faza":1e12})");
  for (int run = 0; run < 2; ++run) {
    std::shared_ptr<rt::RecordedDiagnostics> said;
    {
      ProgramSession s(tmp.path());
      said = s.p().diagnostics;
      s.toMenu();
      for (int visit = 0; visit < 3; ++visit) {
        s.tap("Continue");
        ASSERT_EQ(s.rootFrame(), 4);
        s.tap("menu");
        ASSERT_EQ(s.rootFrame(), 3);
      }
    }
    const std::string err = said->text();
    EXPECT_EQ(lineCount(err), 1u) << "run " << run << ":\n" << err;
  }
}

}  // namespace
}  // namespace faults

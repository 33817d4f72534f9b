#pragma once
// For the fault tests: files as bytes, a folder's entries, and a few moves
// of play (on the program's session) that show the game is still playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_session.hpp"

namespace faults {

inline std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

inline std::size_t lineCount(const std::string& s) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

inline std::vector<std::string> entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// From the menu: a new game, its first level won, the second lost on its
// first tap, and the showing after the loss begun. Every step is checked
// as a child would see it.
inline void winALevelThenLoseOne(ProgramSession& s) {
  s.tap("newGame");
  ASSERT_EQ(s.rootFrame(), game::GAME_FRAME);
  std::vector<int> shown = s.watchShowing(3);
  ASSERT_EQ(std::count(shown.begin(), shown.end(), -1), 0) << "the first showing did not come";
  for (int a : shown) {
    s.tap(kAnimals[a]);
    s.p().advanceMs(400);
  }
  EXPECT_EQ(s.scoreText(), "3");
  EXPECT_EQ(s.message(), movie::kNewLevelLabel);

  shown = s.watchShowing(4);
  ASSERT_EQ(std::count(shown.begin(), shown.end(), -1), 0) << "the second showing did not come";
  s.tap(kAnimals[(shown[0] + 1) % 4]);
  EXPECT_EQ(s.message(), movie::kLossLabel);
  EXPECT_EQ(s.scoreText(), "0");
  EXPECT_GE(s.waitForAnimal(24 * 3), 0) << "no showing after the loss";

  // The values in memory are the latest ones, whatever reached the disk.
  EXPECT_TRUE(rt::looseEquals(s.stored().get("Score"), 0));
  EXPECT_TRUE(rt::looseEquals(s.stored().get("Faza"), 3));
}

}  // namespace faults

#pragma once
// The whole program as a child meets it, for the fault tests: the real
// movie with the game's and the panel's classes on a TestPlayer (virtual
// clock), taps at the movie's positions, and a few moves that show the
// game is still playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../game/game_session.hpp"
#include "register_ad_panel_classes.hpp"

namespace faults {

using game_test::kAnimals;

inline std::shared_ptr<const rt::ClassRegistry> programClasses() {
  static const std::shared_ptr<const rt::ClassRegistry> classes = [] {
    auto c = std::make_shared<rt::ClassRegistry>();
    registerGameClasses(*c);
    registerAdPanelClasses(*c);
    return c;
  }();
  return classes;
}

// One run of the program on a store directory; a new session on the same
// directory is a restart.
class ProgramSession {
 public:
  explicit ProgramSession(const std::filesystem::path& storeDir)
      : player(std::make_unique<TestPlayer>(game_test::movieLibrary(), programClasses(), storeDir)) {
    player->start();
  }

  TestPlayer& p() { return *player; }
  MainTimeline& root() { return static_cast<MainTimeline&>(player->root()); }
  int rootFrame() { return root().currentFrame(); }
  void tap(const std::string& name) {
    const game_test::Point at = game_test::centreOf(name);
    player->player->pointer().tap(at.x, at.y);
  }
  void toMenu() { player->runToTick(2); }

  std::size_t voices() const { return player->sink->starts().size(); }
  int animalPlaying() {
    MainTimeline& r = root();
    const std::shared_ptr<rt::MovieClip> clips[] = {r.cat, r.lion, r.dog, r.korova};
    for (int a = 0; a < 4; ++a)
      if (clips[a]->isPlaying()) return a;
    return -1;
  }
  // Tick by tick until the next animal of a showing starts; -1: none came.
  int waitForAnimal(int limitTicks = 24 * 4) {
    for (int t = 0; t < limitTicks; ++t) {
      const std::size_t before = voices();
      player->ticks(1);
      if (voices() != before) return animalPlaying();
    }
    return -1;
  }
  // A whole showing as a child watches it, up to the last animal at rest.
  std::vector<int> watchShowing(int length) {
    std::vector<int> seen;
    for (int k = 0; k < length; ++k) seen.push_back(waitForAnimal());
    while (animalPlaying() >= 0) player->ticks(1);
    return seen;
  }
  std::string message() {
    auto box = root().log;
    return box->currentFrame() == movie::kInstructionsFrame ? "instructions" : box->currentLabel();
  }
  std::string scoreText() { return root().n_score->text(); }
  std::string bestText() { return root().max_score->text(); }
  const rt::DynamicObject& stored() { return *root().gamevars->data(); }

  std::unique_ptr<TestPlayer> player;
};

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
  ASSERT_EQ(s.rootFrame(), dorv::GAME_FRAME);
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

#pragma once
// The whole program as a child meets it: the real movie with the program's
// classes (game and advertisement panel) on a TestPlayer, with the store on
// a device the test owns: in memory for the game's rules, a directory of
// files for the fault tests (a "restart" is a new session on the same
// device), and taps at the stage positions of the movie's objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_constants.hpp"
#include "movie/layout.hpp"
#include "game/main_timeline.hpp"
#include "movie/movie.hpp"
#include "program/program_player.hpp"
#include "tests/support/test_player.hpp"

struct Point {
  double x, y;
};

// The centre of an object's box on the stage, from the movie's layout.
inline Point centreOf(const std::string& name) {
  namespace L = movie::layout;
  auto animal = [](const rt::Transform& at) {
    return Point{at.x + L::kAnimalPictureSize / 2.0, at.y + L::kAnimalPictureSize / 2.0};
  };
  auto button = [](const rt::Transform& at) {
    const auto& b = L::kButtonBox;
    return Point{at.x + at.scaleX * (b.x0 + b.x1) / 2, at.y + at.scaleY * (b.y0 + b.y1) / 2};
  };
  if (name == "cat") return animal(L::kCatPlacement);
  if (name == "lion") return animal(L::kLionPlacement);
  if (name == "dog") return animal(L::kDogPlacement);
  if (name == "korova") return animal(L::kCowPlacement);
  if (name == "newGame") return button(L::kNewGamePlacement);
  if (name == "Continue") return button(L::kContinuePlacement);
  if (name == "menu") return button(L::kMenuButtonPlacement);
  ADD_FAILURE() << "no position for " << name;
  return {-1, -1};
}

inline const char* const kAnimals[] = {"cat", "lion", "dog", "korova"};

// The game's store in a store directory.
inline std::filesystem::path storeFile(const std::filesystem::path& dir) {
  return rt::FileStoreBackend(dir).fileOf(game::kStoreName);
}

// What a previous run left on the device.
inline void writeStore(const std::filesystem::path& dir, const nlohmann::json& keys) {
  std::ofstream(storeFile(dir)) << keys.dump();
}

// The store as the device holds it; an empty object when there is no file.
inline nlohmann::json readStore(const std::filesystem::path& dir) {
  std::ifstream in(storeFile(dir));
  if (!in) return nlohmann::json::object();
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// The same two on a device in memory.
inline void writeStore(rt::MemoryStoreBackend& device, const nlohmann::json& keys) {
  device.saved[game::kStoreName] = keys.dump();
}
inline nlohmann::json readStore(const rt::MemoryStoreBackend& device) {
  auto saved = device.saved.find(game::kStoreName);
  if (saved == device.saved.end()) return nlohmann::json::object();
  return nlohmann::json::parse(saved->second);
}

class ProgramSession {
 public:
  // A test that replays a run gives the random source too, the same one
  // for a restart.
  explicit ProgramSession(std::shared_ptr<rt::StoreBackend> device, std::shared_ptr<rt::RandomSource> random = nullptr)
      : player(makePlayer(std::move(device), std::move(random))) {
    player->start();
  }
  explicit ProgramSession(const std::filesystem::path& storeDir)
      : ProgramSession(std::make_shared<rt::FileStoreBackend>(storeDir)) {}
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  TestPlayer& p() { return *player; }
  game::MainTimeline& root() { return static_cast<game::MainTimeline&>(player->root()); }
  int rootFrame() { return root().currentFrame(); }
  rt::PointerInput& pointer() { return player->player->pointer(); }

  void tap(const std::string& name) {
    Point at = centreOf(name);
    pointer().tap(at.x, at.y);
  }
  void moveTo(const std::string& name) {
    Point at = centreOf(name);
    pointer().move(at.x, at.y);
  }

  // From start-up to the main menu (root frame 3 is entered at tick 2).
  void toMenu() { player->runToTick(2); }
  // From start-up to a new game's screen.
  void toNewGame() {
    toMenu();
    tap("newGame");
  }

  std::shared_ptr<rt::MovieClip> animal(int index) {
    game::MainTimeline& r = root();
    std::shared_ptr<rt::MovieClip> clips[] = {r.cat, r.lion, r.dog, r.korova};
    return clips[index];
  }
  // The animal whose animation is running, as a child sees it; -1: none.
  int animalPlaying() {
    for (int a = 0; a < 4; ++a)
      if (animal(a)->isPlaying()) return a;
    return -1;
  }
  std::size_t voices() const { return player->sink->starts().size(); }
  std::string lastVoice() const {
    const auto& s = player->sink->starts();
    return s.empty() ? "" : s.back().label;
  }
  // The message on screen: the message box's label, "instructions" on frame 1.
  std::string message() {
    auto box = root().log;
    return box->currentFrame() == movie::kInstructionsFrame ? "instructions" : box->currentLabel();
  }
  std::string scoreText() { return root().n_score->text(); }
  std::string bestText() { return root().max_score->text(); }
  // The store's values in memory, whatever reached the device.
  const rt::DynamicObject& stored() { return *root().gamevars->data(); }

  // Advances frame tick by frame tick until an animal starts (the next
  // animal of a showing); returns it, or -1 when none starts in `limit`.
  int waitForAnimal(int limit = 24 * 4) {
    for (int t = 0; t < limit; ++t) {
      std::size_t before = voices();
      player->ticks(1);
      if (voices() != before) return animalPlaying();
    }
    return -1;
  }

  // Watches a whole showing of `length` animals as a child would and
  // returns them in order; ends when the last one has come to rest.
  std::vector<int> watchShowing(int length) {
    std::vector<int> seen;
    for (int k = 0; k < length; ++k) seen.push_back(waitForAnimal());
    while (animalPlaying() >= 0) player->ticks(1);
    return seen;
  }

  std::unique_ptr<TestPlayer> player;

 private:
  // The program on the test's store directory.
  static std::unique_ptr<TestPlayer> makePlayer(std::shared_ptr<rt::StoreBackend> device,
                                                std::shared_ptr<rt::RandomSource> random) {
    return std::make_unique<TestPlayer>([&](TestPlayer& t) {
      return programPlayerConfig({.clock = &t.clock,
                                  .store = std::move(device),
                                  .audioSink = t.sink,
                                  .webViews = t.webViews,
                                  .launcher = t.launcher,
                                  .random = std::move(random),
                                  .diagnostics = t.diagnostics});
    });
  }
};

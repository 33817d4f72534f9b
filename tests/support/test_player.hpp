#pragma once
// A player on the virtual clock, for tests: fake sound, web views and
// browser, its lines recorded, and stores in files in a directory the test
// gives, or on a backend it gives (in memory); a new player on the same one
// is a restart.
// The program itself is played through program_session.hpp.
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "runtime/audio_sinks.hpp"
#include "runtime/file_store_backend.hpp"
#include "runtime/player.hpp"

// A movie of one empty frame on a 1024 x 768 stage, for tests of what
// runs beside the timeline.
inline std::shared_ptr<rt::Library> oneFrameMovie() {
  auto lib = std::make_shared<rt::Library>();
  lib->add("root", std::make_shared<rt::ClipCharacter>("", std::vector<rt::FrameDef>{{}}));
  lib->setRoot("root");
  lib->setStage({1024, 768, 24, 0xffffff});
  return lib;
}

class TestPlayer {
 public:
  // The player on the config `make` builds around this test player's
  // clock and fakes.
  using MakeConfig = std::function<rt::PlayerConfig(TestPlayer&)>;
  explicit TestPlayer(const MakeConfig& make)
      : sink(std::make_shared<rt::CaptureSink>()),
        webViews(std::make_shared<rt::ScriptedWebViewFactory>()),
        launcher(std::make_shared<rt::RecordingLauncher>()),
        diagnostics(std::make_shared<rt::RecordedDiagnostics>()) {
    rt::PlayerConfig config = make(*this);
    if (!config.diagnostics) config.diagnostics = diagnostics;
    player = std::make_unique<rt::Player>(std::move(config));
  }
  TestPlayer(std::shared_ptr<const rt::Library> library, std::shared_ptr<const rt::ClassRegistry> classes,
             std::filesystem::path storeDir)
      : TestPlayer(std::move(library), std::move(classes),
                   std::make_shared<rt::FileStoreBackend>(std::move(storeDir))) {}
  TestPlayer(std::shared_ptr<const rt::Library> library, std::shared_ptr<const rt::ClassRegistry> classes,
             std::shared_ptr<rt::StoreBackend> store)
      : TestPlayer([&](TestPlayer& t) {
          rt::PlayerConfig c;
          c.library = std::move(library);
          c.classes = std::move(classes);
          c.clock = &t.clock;
          c.store = std::move(store);
          c.audioSink = t.sink;
          c.webViews = t.webViews;
          c.launcher = t.launcher;
          return c;
        }) {}

  void start() { player->start(); }
  rt::Micros now() const { return player->loop().now(); }
  void advanceMs(double ms) { player->loop().advanceBy(clock, rt::Micros(std::llround(ms * 1000))); }
  // Runs up to and including frame tick number `k` (counted from start).
  void runToTick(std::uint64_t k) {
    while (player->frameTicks() < k) {
      auto due = player->loop().nextDue();
      if (!due) break;
      player->loop().advanceTo(clock, *due);
    }
  }
  void ticks(std::uint64_t n) { runToTick(player->frameTicks() + n); }
  rt::MovieClip& root() { return *player->root(); }

  rt::VirtualClock clock;
  std::shared_ptr<rt::CaptureSink> sink;
  std::shared_ptr<rt::ScriptedWebViewFactory> webViews;
  std::shared_ptr<rt::RecordingLauncher> launcher;
  // What the program said on stderr.
  std::shared_ptr<rt::RecordedDiagnostics> diagnostics;
  std::unique_ptr<rt::Player> player;
};

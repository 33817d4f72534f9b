#pragma once
// The program's player: the movie with the program's classes, on whatever
// platform plays it. The desktop program, the tests, the benchmarks and the
// screen renderer differ only in that platform.
#include <memory>

#include "runtime/clock.hpp"
#include "runtime/library.hpp"
#include "runtime/navigate.hpp"
#include "runtime/player.hpp"
#include "runtime/stage_web_view.hpp"
#include "runtime/store_backend.hpp"

namespace rt {
class AudioSink;
}

struct ProgramPlatform {
  rt::Clock* clock = nullptr;                           // required
  std::shared_ptr<rt::StoreBackend> store;              // null: stores live in memory for the run
  std::shared_ptr<rt::AudioSink> audioSink;             // null: sound goes nowhere
  std::shared_ptr<rt::WebViewBackendFactory> webViews;  // null: views show nothing
  std::shared_ptr<rt::BrowserLauncher> launcher;        // null: links go nowhere
};

// The movie, built on the first call and shared by every player after.
std::shared_ptr<const rt::Library> programMovie();

rt::PlayerConfig programPlayerConfig(ProgramPlatform platform);

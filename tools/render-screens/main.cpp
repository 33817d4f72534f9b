// render-screens OUTDIR [--scale S] [NAME...]
// Draws the movie's screens and clip states to OUTDIR/NAME.png with the
// movie's own fonts, on stand-in classes (no game code runs). With names,
// only those pictures; without, all of them.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "runtime/clock.hpp"
#include "movie/fonts.hpp"
#include "movie/frames.hpp"
#include "program/program_player.hpp"
#include "runtime/player.hpp"
#include "runtime/renderer.hpp"
#include "tools/render-screens/screen_shots.hpp"
#include "movie/stand_in_classes.hpp"

namespace fs = std::filesystem;

namespace {

int usage() {
  std::cerr << "usage: render-screens OUTDIR [--scale S] [NAME...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const fs::path out = argv[1];
  double scale = 1;
  std::set<std::string> wanted;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--scale" && i + 1 < argc) {
      scale = std::atof(argv[++i]);
      if (!(scale > 0)) return usage();
    } else {
      wanted.insert(arg);
    }
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) {
    std::cerr << "render-screens: cannot create " << out << ": " << ec.message() << "\n";
    return 1;
  }

  rt::VirtualClock clock;
  // Nothing is stored, heard or shown beyond the stage.
  rt::PlayerConfig config = programPlayerConfig(
      {.clock = &clock,
       .store = nullptr,
       .audioSink = nullptr,
       .webViews = nullptr,
       .launcher = nullptr,
       .random = nullptr,
       .diagnostics = nullptr});
  config.classes = movie::standInClasses();  // the movie's own looks, no game
  rt::Player player(std::move(config));
  player.start();
  rt::Renderer renderer(movie::movieFonts());

  int written = 0, failed = 0;
  std::set<std::string> known;
  for (const auto& shot : render_screens::allScreenShots()) {
    known.insert(shot.name);
    if (!wanted.empty() && !wanted.count(shot.name)) continue;
    // Through the loading frame, so the screen's objects are new.
    player.root()->gotoAndStop(movie::kLoadingFrame);
    shot.setUp(*player.root());
    const fs::path file = out / (shot.name + ".png");
    if (renderer.writePng(player.stage(), file.string(), scale)) {
      std::cout << file.string() << "\n";
      ++written;
    } else {
      ++failed;
    }
  }
  for (const auto& name : wanted)
    if (!known.count(name)) std::cerr << "render-screens: no picture named \"" << name << "\"\n";
  return failed || written == 0 ? 1 : 0;
}

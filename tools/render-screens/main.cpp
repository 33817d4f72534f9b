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
#include "runtime/file_store_backend.hpp"
#include "movie/movie.hpp"
#include "movie/fonts.hpp"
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

// A private store folder for the player, removed afterwards; nothing is
// stored, but the player wants one.
struct ScratchDir {
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "render-screens-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  fs::path path;
};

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

  ScratchDir store;
  rt::VirtualClock clock;
  rt::PlayerConfig config;
  config.library = movie::buildMovie();
  config.classes = movie::standInClasses();
  config.clock = &clock;
  config.store = std::make_shared<rt::FileStoreBackend>(store.path);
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

// Ten minutes of play on the virtual clock, by a scripted child who
// watches each showing, taps it back half a second apart, gets one level
// in five wrong and now and then goes to the menu and continues. The
// counter x_realtime says how many times faster than real time it runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio_sinks.hpp"
#include "runtime/file_store_backend.hpp"
#include "movie/layout.hpp"
#include "game/game_constants.hpp"
#include "game/main_timeline.hpp"
#include "runtime/random_source.hpp"
#include "movie/movie.hpp"
#include "runtime/player.hpp"
#include "program/program_player.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

constexpr double kPlaySeconds = 600;

struct TapPoint {
  double x, y;
};

// The placement is taken as the picture's top left corner, and its scale is not applied, so a
// scaled animal would be tapped off its centre.
TapPoint animalCentre(const rt::Transform& at) {
  return {at.x + movie::layout::kAnimalPictureSize / 2.0, at.y + movie::layout::kAnimalPictureSize / 2.0};
}
// The box is in the button's own coordinates, so its middle is scaled before the placement is
// added: a box from 0 to 100 at scale 2 has its centre 100 to the right of at.x.
TapPoint buttonCentre(const rt::Transform& at) {
  const auto& b = movie::layout::kButtonBox;
  return {at.x + at.scaleX * (b.x0 + b.x1) / 2, at.y + at.scaleY * (b.y0 + b.y1) / 2};
}

// Collects the animals in the order their clips start, then taps them back from that list. It
// keeps a reference to the player, which must outlive it.
class ScriptedChild {
 public:
  explicit ScriptedChild(rt::Player& player) : player_(player) {}

  int levels() const { return levels_; }

  // Called after every frame tick.
  void look() {
    auto& root = static_cast<game::MainTimeline&>(*player_.root());
    if (root.currentFrame() == movie::kMenuFrame) {
      tap(levels_ > 0 && root.gamevars->data()->get("Score").toNumber() > 0 ? continueButton_ : newGame_);
      seen_.clear();
      tapped_ = 0;
      return;
    }
    if (root.currentFrame() != movie::kGameFrame) return;
    // The order must match animal_, since an index into this array is later used to pick the point
    // to tap.
    std::shared_ptr<rt::MovieClip> animals[] = {root.cat, root.lion, root.dog, root.korova};
    bool anyPlaying = false;
    for (int a = 0; a < 4; ++a) {
      bool playing = animals[a]->isPlaying();
      anyPlaying = anyPlaying || playing;
      // An animal is noted once, on the look that finds its clip started after a look that found
      // it stopped. Clips that play while the child is tapping are not added, or the list would
      // grow as it is being answered.
      if (playing && !wasPlaying_[a] && !tapping_) seen_.push_back(a);
      wasPlaying_[a] = playing;
    }
    if (!tapping_ && anyPlaying) return;
    if (!tapping_ && !seen_.empty() && rt::looseEquals(root.regim, "Repeat")) {
      tapping_ = true;
      // Zero lets the first tap through in this same look, as the decrement below gives -1. After
      // that, 12 holds back 11 looks and the twelfth taps.
      wait_ = 0;
    }
    if (!tapping_ || --wait_ > 0) return;
    wait_ = 12;  // half a second between taps
    // Reached one full wait after the last tap. Checking this first also keeps seen_[tapped_]
    // below within the list, so a showing of a single animal ends here without a mistake.
    if (tapped_ == seen_.size()) {
      finishLevel(root);
      return;
    }
    // With levels counted from 0, this is level 4, 9, 14 and so on, at the second tap. The next
    // index modulo 4 is a different animal: after the cow, 3, comes the cat, 0.
    if (levels_ % 5 == 4 && tapped_ == 1) {
      tap(animal_[(seen_[tapped_] + 1) % 4]);  // a mistake
      finishLevel(root);
      return;
    }
    tap(animal_[seen_[tapped_++]]);
  }

 private:
  void finishLevel(game::MainTimeline&) {
    // Levels ended by a mistake count too.
    ++levels_;
    seen_.clear();
    tapped_ = 0;
    tapping_ = false;
    if (levels_ % 7 == 0) tap(menu_);
  }
  void tap(TapPoint p) { player_.pointer().tap(p.x, p.y); }

  rt::Player& player_;
  const TapPoint animal_[4] = {animalCentre(movie::layout::kCatPlacement), animalCentre(movie::layout::kLionPlacement),
                               animalCentre(movie::layout::kDogPlacement), animalCentre(movie::layout::kCowPlacement)};
  const TapPoint newGame_ = buttonCentre(movie::layout::kNewGamePlacement);
  const TapPoint continueButton_ = buttonCentre(movie::layout::kContinuePlacement);
  const TapPoint menu_ = buttonCentre(movie::layout::kMenuButtonPlacement);
  std::vector<int> seen_;
  std::size_t tapped_ = 0;
  bool tapping_ = false;
  bool wasPlaying_[4] = {};
  int wait_ = 0;
  int levels_ = 0;
};

void BM_TenMinuteGame(benchmark::State& state) {
  programMovie();  // built before the timing starts
  const TempDir storeDir;  // on the file system TMPDIR names (bench/figures.sh)

  std::int64_t frameTicks = 0, levels = 0;
  for (auto _ : state) {
    // Each round starts without a saved game, so what the last round stored cannot change this
    // one.
    std::filesystem::remove(rt::FileStoreBackend(storeDir.path()).fileOf(game::kStoreName));
    rt::VirtualClock clock;
    rt::Player player(programPlayerConfig({
        .clock = &clock,
        .store = std::make_shared<rt::FileStoreBackend>(storeDir.path()),
        .audioSink = std::make_shared<rt::NullSink>(),
        .webViews = nullptr,
        .launcher = nullptr,
        .random = std::make_shared<rt::RandomSource>(1),  // the same game every time
        .diagnostics = nullptr,
    }));
    player.start();
    ScriptedChild child(player);
    const auto end = rt::Micros(kPlaySeconds * 1'000'000);
    // Time jumps from one due moment to the next without sleeping. Not each of them is a frame
    // tick, so the child looks only when the tick count has moved.
    while (auto due = player.loop().nextDue()) {
      if (*due > end) break;
      const auto ticksBefore = player.frameTicks();
      player.loop().advanceTo(clock, *due);
      if (player.frameTicks() != ticksBefore) child.look();
    }
    frameTicks += std::int64_t(player.frameTicks());
    levels += child.levels();
  }
  // kIsRate divides by the elapsed time, which UseRealTime makes wall time: 10 rounds in 2 seconds
  // give 6000 / 2 = 3000.
  state.counters["x_realtime"] =
      benchmark::Counter(kPlaySeconds * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["frame_ticks"] = benchmark::Counter(double(frameTicks) / double(state.iterations()));
  state.counters["levels"] = benchmark::Counter(double(levels) / double(state.iterations()));
}
BENCHMARK(BM_TenMinuteGame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

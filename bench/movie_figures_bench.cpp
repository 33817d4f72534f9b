// Figures of the real movie, for the README: each screen drawn whole (the
// frame budget at 24 frames a second is 41.7 ms), the redraw of what one
// animal changing its picture damages, and the sample frames from
// Sound.play to the voice's first audible sample leaving the mixer.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio_engine.hpp"
#include "runtime/audio_sinks.hpp"
#include "runtime/file_store_backend.hpp"
#include "movie/fonts.hpp"
#include "movie/layout.hpp"
#include "game/main_timeline.hpp"
#include "movie/movie.hpp"
#include "runtime/player.hpp"
#include "program/program_player.hpp"
#include "tests/support/temp_dir.hpp"
#include "runtime/renderer.hpp"
#include "game/voices.hpp"

namespace {

// The whole program on the virtual clock, without sound or web views; its
// store in a scratch directory.
class Program {
 public:
  Program() {
    player = std::make_unique<rt::Player>(programPlayerConfig({
        .clock = &clock_,
        .store = std::make_shared<rt::FileStoreBackend>(dir_.path()),
        .audioSink = std::make_shared<rt::NullSink>(),
        .webViews = nullptr,
        .launcher = nullptr,
        .random = nullptr,
        .diagnostics = nullptr,
    }));
    player->start();
    ticks(2);  // the main menu
  }
  ~Program() { player.reset(); }  // before its clock and store folder

  void ticks(int n) {
    for (const auto target = player->frameTicks() + std::uint64_t(n); player->frameTicks() < target;)
      player->loop().advanceTo(clock_, *player->loop().nextDue());
  }
  void toGameScreen() {
    const auto& at = movie::layout::kNewGamePlacement;
    const auto& box = movie::layout::kButtonBox;
    player->pointer().tap(at.x + (box.x0 + box.x1) / 2, at.y + (box.y0 + box.y1) / 2);
    ticks(1);
  }
  game::MainTimeline& root() { return static_cast<game::MainTimeline&>(*player->root()); }

  std::unique_ptr<rt::Player> player;

 private:
  TempDir dir_;
  rt::VirtualClock clock_;
};

struct Canvas {
  Canvas() : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768)), cr(cairo_create(surface)) {}
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
};

constexpr double kFrameBudgetMs = 1000.0 / 24;

void renderScreen(benchmark::State& state, bool gameScreen) {
  Program program;
  if (gameScreen) program.toGameScreen();
  rt::Renderer renderer(movie::movieFonts());
  Canvas canvas;
  renderer.render(canvas.cr, program.player->stage());  // fonts and pictures warmed up
  for (auto _ : state) {
    renderer.render(canvas.cr, program.player->stage());
    cairo_surface_flush(canvas.surface);
  }
  state.counters["budget_ms"] = kFrameBudgetMs;
}

void BM_DrawMenuWhole(benchmark::State& state) { renderScreen(state, false); }
BENCHMARK(BM_DrawMenuWhole)->Unit(benchmark::kMillisecond);

void BM_DrawGameScreenWhole(benchmark::State& state) { renderScreen(state, true); }
BENCHMARK(BM_DrawGameScreenWhole)->Unit(benchmark::kMillisecond);

// The cat's clip between its resting picture and one of its animation's:
// what the frame tick damages is redrawn, and only that.
void BM_RedrawOneAnimalsPicture(benchmark::State& state) {
  Program program;
  program.toGameScreen();
  rt::Stage& stage = program.player->stage();
  rt::Renderer renderer(movie::movieFonts());
  Canvas canvas;
  renderer.render(canvas.cr, stage);
  auto cat = program.root().cat;
  const int frames[] = {1, 9};
  double damagedPixels = 0;
  int flip = 0;
  for (auto _ : state) {
    state.PauseTiming();
    stage.takeDamage();
    cat->gotoAndStop(frames[flip ^= 1]);
    const std::vector<rt::Rectangle> damage = stage.takeDamage();
    state.ResumeTiming();
    for (const rt::Rectangle& r : damage) renderer.renderRegion(canvas.cr, stage, r);
    cairo_surface_flush(canvas.surface);
    state.PauseTiming();
    damagedPixels = 0;
    for (const rt::Rectangle& r : damage) damagedPixels += r.width * r.height;
    state.ResumeTiming();
  }
  if (damagedPixels == 0) state.SkipWithError("the cat's frames 1 and 9 look the same: nothing was damaged");
  state.counters["damaged_px"] = damagedPixels;
  state.counters["budget_ms"] = kFrameBudgetMs;
}
BENCHMARK(BM_RedrawOneAnimalsPicture)->Unit(benchmark::kMicrosecond);

// From Sound.play to the first sample of the voice at -60 dBFS or louder
// leaving the mixer, pulled as the SDL device does, 1024 frames a call,
// and play called just before a pull: the voice's own lead-in (the MP3
// encoder's and decoder's delay, kept whole) plus any quiet start. A play
// just after a pull waits one pull more (device_period_frames). One stage
// frame is 44100 / 24 = 1837.5 sample frames.
template <class Voice>
void BM_PlayToFirstAudibleSample(benchmark::State& state) {
  constexpr std::size_t kPull = 1024;  // app/sdl_audio_sink.cpp
  constexpr int kAudible = 33;         // -60 dBFS
  Program program;
  rt::Mixer& mixer = program.player->services().audio().mixer();
  std::vector<std::int16_t> out(kPull * rt::Pcm::kChannels);
  std::size_t frames = 0;
  for (auto _ : state) {
    Voice voice;
    voice.play();
    frames = 0;
    for (bool heard = false; !heard && frames < 10 * kPull;) {
      mixer.mix(out.data(), kPull);
      for (std::size_t i = 0; i < kPull && !heard; ++i, ++frames)
        heard = std::abs(out[2 * i]) >= kAudible || std::abs(out[2 * i + 1]) >= kAudible;
    }
    while (mixer.activeVoices() > 0) mixer.mix(out.data(), kPull);
  }
  state.counters["frames_to_sound"] = double(frames - 1);
  state.counters["stage_frames"] = double(frames - 1) / (44100.0 / 24);
  state.counters["device_period_frames"] = double(kPull);
}
BENCHMARK_TEMPLATE(BM_PlayToFirstAudibleSample, game::z_cat);
BENCHMARK_TEMPLATE(BM_PlayToFirstAudibleSample, game::z_lion);
BENCHMARK_TEMPLATE(BM_PlayToFirstAudibleSample, game::z_dog);
BENCHMARK_TEMPLATE(BM_PlayToFirstAudibleSample, game::z_korova);

}  // namespace

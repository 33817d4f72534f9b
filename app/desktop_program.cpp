#include "app/desktop_program.hpp"

#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/audio_engine.hpp"
#include "runtime/audio_sink.hpp"
#include "runtime/diagnostics.hpp"
#include "app/background_work.hpp"
#include "app/browser_launcher.hpp"
#include "app/deferred_web_views.hpp"
#include "runtime/file_store_backend.hpp"
#include "movie/fonts.hpp"
#include "app/glib_loop_source.hpp"
#include "app/pointer_bridge.hpp"
#include "program/program_player.hpp"
#include "app/program_module.hpp"
#include "app/quit_on_signals.hpp"
#include "runtime/shared_object.hpp"
#include "app/stage_window.hpp"

namespace app {
namespace {
constexpr const char* kWindowTitle = "Дорвелинка";
// The store's folder under $XDG_DATA_HOME (or ~/.local/share).
constexpr const char* kDataDirName = "dorvelinka";
// How long after the first picture the web views and sound wait at most
// for the movie to come to rest.
constexpr guint kRestWaitMs = 1000;
// A link goes out during the tap that asked for it or within this long of
// its lift.
constexpr rt::Micros kTapWindow = 1'000'000;

// The modules beside the program (app/program_module.hpp) and their entry
// points.
constexpr const char* kWebKitModule = "libdorvelinka_webkit.so";
using PrepareWebKit = void (*)();
constexpr const char* kSoundModule = "libdorvelinka_sdl.so";
using OpenSoundCard = rt::AudioSink* (*)(rt::Mixer*);

void sayWithout(const char* without, const std::string& why) {
  rt::diagnostics().say(std::string("dorvelinka: ") + without + ": " + why);
}

gboolean quitOnClose(GtkWidget*, GdkEvent*, gpointer) {
  gtk_main_quit();
  return TRUE;
}
}  // namespace

DesktopProgram::DesktopProgram() {
  auto library = programMovie();

  renderer_ = std::make_unique<rt::Renderer>(movie::movieFonts());
  window_ = std::make_unique<StageWindow>(kWindowTitle, library->stage().width, library->stage().height);
  g_signal_connect(window_->window(), "delete-event", G_CALLBACK(quitOnClose), nullptr);

  // The web views report a person's taps here; the launcher takes one per link.
  links_ = std::make_shared<LinkPermission>(clock_, kTapWindow);
  webViews_ = std::make_shared<DeferredWebViews>();
  player_ = std::make_unique<rt::Player>(programPlayerConfig({
      .clock = &clock_,
      .store = std::make_shared<rt::FileStoreBackend>(storeDirectory()),
      .audioSink = nullptr,  // the sound card is opened once the menu shows
      .webViews = webViews_,
      .launcher = std::make_shared<SystemBrowserLauncher>(links_, clock_),
      .random = nullptr,
      .diagnostics = nullptr,
  }));

  window_->attach(player_->stage(), *renderer_);
  loopSource_ = std::make_unique<GlibLoopSource>(player_->loop(), clock_, [this] { window_->redrawDamage(); });
  pointer_ = std::make_unique<PointerBridge>(*window_, player_->loop(), player_->pointer());
  quitOnSignals();
}

DesktopProgram::~DesktopProgram() {
  // A module still loading is waited for, and what it would have started
  // on the main loop is dropped. Then input and the loop stop; then the
  // player (its web views are laid over the window, its sound device pulls
  // from its mixer), then the window.
  background_.reset();
  if (startAnyway_) g_source_remove(startAnyway_);
  pointer_.reset();
  loopSource_.reset();
  window_->detach();
  player_.reset();
  webViews_.reset();
  window_.reset();
}

std::filesystem::path DesktopProgram::storeDirectory() {
  return rt::FileStoreBackend::defaultDirectory(kDataDirName);
}

GtkWindow* DesktopProgram::window() const { return window_->window(); }

int DesktopProgram::run() {
  player_->start();
  window_->whenFirstDrawn([this] {
    // A movie that never rests still gets its web views and sound.
    startAnyway_ = g_timeout_add(kRestWaitMs, startAnyway, this);
    whenDrawnAtRest();
  });
  window_->show();
  gtk_main();
  return 0;
}

// What the player does not need to see the menu (WebKit and its processes,
// the sound card) waits until the window shows the movie at rest, the menu:
// started earlier, it would hold up the frame ticks that lead there.
void DesktopProgram::whenDrawnAtRest() {
  if (player_->frameTickWanted()) {
    window_->whenFirstDrawn([this] { whenDrawnAtRest(); });
    return;
  }
  startServices();
}

gboolean DesktopProgram::startAnyway(gpointer self) {
  auto* program = static_cast<DesktopProgram*>(self);
  program->startAnyway_ = 0;
  program->startServices();
  return G_SOURCE_REMOVE;
}

// The modules load on a thread of their own, one after the other: WebKit
// first, so the advertisement page loads as early as it can, then the
// sound card (opening one, through a sound server or ALSA's device list,
// can take a while too). What must happen on the main loop then comes in
// short steps, each on a turn of its own.
void DesktopProgram::startServices() {
  if (background_) return;
  if (startAnyway_) g_source_remove(std::exchange(startAnyway_, 0));
  background_ = std::make_unique<BackgroundWork>();
  background_->post([this] {
    auto webkit = std::make_shared<ProgramModule>(loadProgramModule(kWebKitModule));
    if (auto prepare = reinterpret_cast<PrepareWebKit>(webkit->entry("dorvelinka_webkit_prepare"))) prepare();
    return [this, webkit] { startWebViews(*webkit); };
  });
  rt::Mixer* mixer = &player_->services().audio().mixer();
  background_->post([this, mixer] {
    ProgramModule sdl = loadProgramModule(kSoundModule);
    auto open = reinterpret_cast<OpenSoundCard>(sdl.entry("dorvelinka_sdl_audio_sink"));
    // The device opens paused: nothing pulls the mixer before a voice starts.
    auto sink = std::make_shared<std::unique_ptr<rt::AudioSink>>(open ? open(mixer) : nullptr);
    return [this, sink, error = sdl.error] {
      if (!error.empty()) sayWithout("no sound", error);
      if (*sink) player_->services().audio().setSink(std::move(*sink));
    };
  });
}

// WebKit's own start, then the web context, then the views, where they are
// placed and the pages they are to show: each on a turn of its own, as each
// takes a good part of a frame tick.
void DesktopProgram::startWebViews(ProgramModule& webkit) {
  auto starting = reinterpret_cast<const StartWebKitStep*>(webkit.entry("dorvelinka_webkit_start_steps"));
  auto make = reinterpret_cast<MakeWebViews>(webkit.entry("dorvelinka_webkit_web_views"));
  if (!starting || !make) {
    sayWithout("no web view", webkit.error);
    webViews_->start(nullptr);
    return;
  }
  std::vector<BackgroundWork::MainLoopStep> steps;
  for (const StartWebKitStep* step = starting; *step; ++step) steps.push_back(*step);
  auto real = std::make_shared<std::shared_ptr<rt::WebViewBackendFactory>>();
  steps.push_back([this, make, real] { real->reset(make(window_.get(), links_, &clock_)); });
  steps.push_back([this, real] { webViews_->start(*real); });
  steps.push_back([this] { webViews_->placeViews(); });
  steps.push_back([this] { webViews_->loadPages(); });
  background_->inTurns(std::move(steps));
}

}  // namespace app

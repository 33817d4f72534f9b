#include "app/desktop_program.hpp"

#include <gtk/gtk.h>

#include <utility>

#include "runtime/audio_engine.hpp"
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
// A link goes out within this long of the tap that asked for it.
constexpr rt::Micros kTapWindow = 1'000'000;

// WebKit is the module libdorvelinka_webkit.so (webkit_module.cpp). When it
// cannot be loaded there is no real factory, and the web views show nothing.
std::shared_ptr<rt::WebViewBackendFactory> loadWebKitViews(StageWindow& window,
                                                           std::shared_ptr<LinkPermission> links,
                                                           const rt::Clock& clock) {
  using Make = rt::WebViewBackendFactory* (*)(StageWindow*, std::shared_ptr<LinkPermission>, const rt::Clock*);
  auto make = reinterpret_cast<Make>(
      programModuleEntry("libdorvelinka_webkit.so", "dorvelinka_webkit_web_views", "no web view"));
  return make ? std::shared_ptr<rt::WebViewBackendFactory>(make(&window, std::move(links), &clock)) : nullptr;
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
  auto links = std::make_shared<LinkPermission>(clock_, kTapWindow);
  webViews_ = std::make_shared<DeferredWebViews>([this, links] { return loadWebKitViews(*window_, links, clock_); });
  player_ = std::make_unique<rt::Player>(programPlayerConfig({
      .clock = &clock_,
      .store = std::make_shared<rt::FileStoreBackend>(storeDirectory()),
      .audioSink = nullptr,  // the sound card is opened once the menu shows
      .webViews = webViews_,
      .launcher = std::make_shared<SystemBrowserLauncher>(links, clock_),
  }));

  window_->attach(player_->stage(), *renderer_);
  loopSource_ = std::make_unique<GlibLoopSource>(player_->loop(), clock_, [this] { window_->redrawDamage(); });
  pointer_ = std::make_unique<PointerBridge>(*window_, player_->loop(), player_->pointer());
  quitOnSignals();
}

DesktopProgram::~DesktopProgram() {
  // Input and the loop stop first; then the player (its web views are laid
  // over the window, its sound device pulls from its mixer), then the
  // window.
  for (guint source : {startWebViews_, startAnyway_, openSound_})
    if (source) g_source_remove(source);
  pointer_.reset();
  loopSource_.reset();
  window_->detach();
  player_.reset();
  webViews_.reset();
  window_.reset();
}

std::filesystem::path DesktopProgram::storeDirectory() {
  return rt::SharedObjectStore::defaultDirectory(kDataDirName);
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
  if (servicesStarting_) return;
  if (player_->frameTickWanted()) {
    window_->whenFirstDrawn([this] { whenDrawnAtRest(); });
    return;
  }
  servicesStarting_ = true;
  if (startAnyway_) g_source_remove(std::exchange(startAnyway_, 0));
  startWebViews_ = g_idle_add(startWebViews, this);
}

gboolean DesktopProgram::startAnyway(gpointer self) {
  auto* program = static_cast<DesktopProgram*>(self);
  program->startAnyway_ = 0;
  if (!program->servicesStarting_) {
    program->servicesStarting_ = true;
    program->startWebViews_ = g_idle_add(startWebViews, program);
  }
  return G_SOURCE_REMOVE;
}

// The web views first, so the advertisement page loads as early as it can;
// then the sound card, on a later turn of the main loop.
gboolean DesktopProgram::startWebViews(gpointer self) {
  auto* program = static_cast<DesktopProgram*>(self);
  program->startWebViews_ = 0;
  program->webViews_->start();
  program->openSound_ = g_idle_add(openSoundCard, program);
  return G_SOURCE_REMOVE;
}

// Opening a sound card (a sound server, ALSA's device list) can take a
// while. Nothing plays before a click on the menu, and a voice started
// earlier would wait in the mixer.
gboolean DesktopProgram::openSoundCard(gpointer self) {
  auto* program = static_cast<DesktopProgram*>(self);
  program->openSound_ = 0;
  using Open = rt::AudioSink* (*)(rt::Mixer*);
  auto open = reinterpret_cast<Open>(programModuleEntry("libdorvelinka_sdl.so", "dorvelinka_sdl_audio_sink", "no sound"));
  rt::AudioEngine& audio = program->player_->services().audio();
  if (rt::AudioSink* sink = open ? open(&audio.mixer()) : nullptr) audio.setSink(std::unique_ptr<rt::AudioSink>(sink));
  return G_SOURCE_REMOVE;
}

}  // namespace app

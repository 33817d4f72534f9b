#include "desktop_program.hpp"

#include <gtk/gtk.h>

#include "audio_engine.hpp"
#include "fonts.hpp"
#include "glib_loop_source.hpp"
#include "movie.hpp"
#include "pointer_bridge.hpp"
#include "quit_on_signals.hpp"
#include "register_ad_panel_classes.hpp"
#include "register_game_classes.hpp"
#include "sdl_audio_sink.hpp"
#include "shared_object.hpp"
#include "stage_window.hpp"
#include "web_platform.hpp"

namespace app {
namespace {
constexpr const char* kWindowTitle = "Дорвелинка";
// The store's folder under $XDG_DATA_HOME (or ~/.local/share).
constexpr const char* kDataDirName = "dorvelinka";

gboolean quitOnClose(GtkWidget*, GdkEvent*, gpointer) {
  gtk_main_quit();
  return TRUE;
}
}  // namespace

DesktopProgram::DesktopProgram() {
  auto library = movie::buildMovie();
  auto classes = std::make_shared<rt::ClassRegistry>();
  registerGameClasses(*classes);
  registerAdPanelClasses(*classes);

  renderer_ = std::make_unique<rt::Renderer>(movie::movieFonts());
  window_ = std::make_unique<StageWindow>(kWindowTitle, library->stage().width, library->stage().height);
  g_signal_connect(window_->window(), "delete-event", G_CALLBACK(quitOnClose), nullptr);

  rt::PlayerConfig config;
  config.library = library;
  config.classes = classes;
  config.clock = &clock_;
  config.storeDirectory = storeDirectory();
  config.webViews = makeWebViewBackends(*window_);
  config.launcher = makeBrowserLauncher();
  player_ = std::make_unique<rt::Player>(std::move(config));

  window_->attach(player_->stage(), *renderer_);
  loopSource_ = std::make_unique<GlibLoopSource>(player_->loop(), clock_, [this] { window_->redrawDamage(); });
  pointer_ = std::make_unique<PointerBridge>(*window_, player_->loop(), player_->pointer());
  quitOnSignals();
}

DesktopProgram::~DesktopProgram() {
  // Input and the loop stop first; then the player (its web views are laid
  // over the window, its sound device pulls from its mixer), then the
  // window.
  if (openSound_) g_source_remove(openSound_);
  pointer_.reset();
  loopSource_.reset();
  window_->detach();
  player_.reset();
  window_.reset();
}

std::filesystem::path DesktopProgram::storeDirectory() {
  return rt::SharedObjectStore::defaultDirectory(kDataDirName);
}

GtkWindow* DesktopProgram::window() const { return window_->window(); }

int DesktopProgram::run() {
  player_->start();
  window_->whenFirstDrawn([this] { openSound_ = g_idle_add(openSoundCard, this); });
  window_->show();
  gtk_main();
  return 0;
}

// Opening a sound card (a sound server, ALSA's device list) can take a
// while, so the window shows its first picture before. Nothing plays before
// a click on the menu, and a voice started earlier would wait in the mixer.
gboolean DesktopProgram::openSoundCard(gpointer self) {
  auto* program = static_cast<DesktopProgram*>(self);
  program->openSound_ = 0;
  rt::AudioEngine& audio = program->player_->audio();
  if (auto sink = openSdlAudioSink(audio.mixer())) audio.setSink(std::move(sink));
  return G_SOURCE_REMOVE;
}

}  // namespace app

#pragma once
// The game as a desktop program: the movie and the game's classes on the
// runtime's player, driven by the real monotonic clock inside the GTK main
// loop, drawn in a window, fed by mouse and touch, heard through the sound
// card, with its store under the user's data directory.
#include <gtk/gtk.h>

#include <filesystem>
#include <memory>

#include "runtime/clock.hpp"
#include "runtime/player.hpp"
#include "runtime/renderer.hpp"

namespace app {

class BackgroundWork;
class DeferredWebViews;
struct LinkPermission;
struct ProgramModule;
class GlibLoopSource;
class PointerBridge;
class StageWindow;

class DesktopProgram {
 public:
  DesktopProgram();
  ~DesktopProgram();
  DesktopProgram(const DesktopProgram&) = delete;
  DesktopProgram& operator=(const DesktopProgram&) = delete;

  // Shows the window and plays until the window is closed or the process
  // is asked to end; returns the exit status.
  int run();

  // Where the game's saves live: $XDG_DATA_HOME/dorvelinka (or
  // ~/.local/share/dorvelinka).
  static std::filesystem::path storeDirectory();
  GtkWindow* window() const;

 private:
  void whenDrawnAtRest();
  static gboolean startAnyway(gpointer self);
  void startServices();
  void startWebViews(ProgramModule& webkit);
  using StartWebKitStep = void (*)();
  using MakeWebViews = rt::WebViewBackendFactory* (*)(StageWindow*, std::shared_ptr<LinkPermission>, const rt::Clock*);

  rt::MonotonicClock clock_;
  std::unique_ptr<rt::Renderer> renderer_;
  std::unique_ptr<StageWindow> window_;
  std::unique_ptr<rt::Player> player_;
  std::unique_ptr<GlibLoopSource> loopSource_;
  std::unique_ptr<PointerBridge> pointer_;
  std::shared_ptr<LinkPermission> links_;
  std::shared_ptr<DeferredWebViews> webViews_;
  guint startAnyway_ = 0;
  // Made when the services start; ended first.
  std::unique_ptr<BackgroundWork> background_;
};

}  // namespace app

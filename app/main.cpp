// Dorvelinka, the desktop program.
#include <gtk/gtk.h>

#include <string>

#include "app/desktop_program.hpp"
#include "app/single_instance.hpp"
#include "runtime/diagnostics.hpp"

int main(int argc, char** argv) {
  // The stage is drawn with cairo, and the web view draws without
  // compositing: GDK need not load and probe OpenGL (Mesa's software
  // renderer, where there is no GPU) before the first picture.
  g_setenv("GDK_GL", "disable", FALSE);
  // Nor does the web view need GPU buffers: its page is drawn in software
  // anyway, and handing it over in shared memory spares the main loop the
  // start of a second EGL display for the window system.
  g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  // One game per user: a second start shows the running game instead.
  app::SingleInstance instance(app::DesktopProgram::storeDirectory());
  if (!instance.lockNote().empty()) rt::diagnostics().say("dorvelinka: " + instance.lockNote());
  if (!instance.first()) {
    const std::string unreachable = instance.askTheFirstToShowItself();
    if (unreachable.empty()) {
      rt::diagnostics().say("dorvelinka: the game is already running for this user; showing its window");
      return 0;
    }
    rt::diagnostics().say(
        "dorvelinka: the game is already running for this user, but it cannot be reached to show its window (" +
        unreachable + ")");
    return 1;
  }
  if (!gtk_init_check(&argc, &argv)) {
    rt::diagnostics().say("dorvelinka: cannot open the display");
    return 1;
  }
  app::DesktopProgram program;
  GtkWindow* window = program.window();
  const std::string unreachable = instance.showOnRequest([window] { gtk_window_present(window); });
  if (!unreachable.empty())
    rt::diagnostics().say("dorvelinka: a later start cannot reach this game to show its window: " + unreachable);
  return program.run();
}

// Dorvelinka, the desktop program.
#include <gtk/gtk.h>

#include <cstdio>

#include "app/desktop_program.hpp"
#include "app/single_instance.hpp"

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
  if (!instance.lockNote().empty()) std::fprintf(stderr, "dorvelinka: %s\n", instance.lockNote().c_str());
  if (!instance.first()) {
    const std::string unreachable = instance.askTheFirstToShowItself();
    if (unreachable.empty()) {
      std::fprintf(stderr, "dorvelinka: the game is already running for this user; showing its window\n");
      return 0;
    }
    std::fprintf(stderr,
                 "dorvelinka: the game is already running for this user, but it cannot be reached to show its "
                 "window (%s)\n",
                 unreachable.c_str());
    return 1;
  }
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "dorvelinka: cannot open the display\n");
    return 1;
  }
  app::DesktopProgram program;
  GtkWindow* window = program.window();
  const std::string unreachable = instance.showOnRequest([window] { gtk_window_present(window); });
  if (!unreachable.empty())
    std::fprintf(stderr, "dorvelinka: a later start cannot reach this game to show its window: %s\n",
                 unreachable.c_str());
  return program.run();
}

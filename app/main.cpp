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
  if (!instance.first()) {
    std::fprintf(stderr, "dorvelinka: the game is already running for this user; showing its window\n");
    return 0;
  }
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "dorvelinka: cannot open the display\n");
    return 1;
  }
  app::DesktopProgram program;
  instance.raiseOnRequest(program.window());
  return program.run();
}

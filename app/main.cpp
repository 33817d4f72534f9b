// Dorvelinka, the desktop program.
#include <gtk/gtk.h>

#include <cstdio>

#include "desktop_program.hpp"

int main(int argc, char** argv) {
  // The stage is drawn with cairo, and the web view draws without
  // compositing: GDK need not load and probe OpenGL (Mesa's software
  // renderer, where there is no GPU) before the first picture.
  g_setenv("GDK_GL", "disable", FALSE);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "dorvelinka: cannot open the display\n");
    return 1;
  }
  app::DesktopProgram program;
  return program.run();
}

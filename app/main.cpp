// Dorvelinka, the desktop program.
#include <gtk/gtk.h>

#include <cstdio>

#include "desktop_program.hpp"

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "dorvelinka: cannot open the display\n");
    return 1;
  }
  app::DesktopProgram program;
  return program.run();
}

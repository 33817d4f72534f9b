/*
 * Hands both signals to GLib as main-loop sources, so quitting runs as an ordinary callback, not
 * inside a signal handler.
 */
#include "app/quit_on_signals.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>

namespace app {
namespace {
gboolean quit(gpointer) {
  gtk_main_quit();
  return G_SOURCE_CONTINUE;
}
}  // namespace

void quitOnSignals() {
  g_unix_signal_add(SIGINT, quit, nullptr);
  g_unix_signal_add(SIGTERM, quit, nullptr);
}

}  // namespace app

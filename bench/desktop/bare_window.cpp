// The floor for the desktop program's figures: a GTK window of the same
// size that draws one colour and otherwise does nothing.
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>

static gboolean paint(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);  // #3366cc, which the bench looks for
  cairo_paint(cr);
  return TRUE;
}

static gboolean quit(gpointer) {
  gtk_main_quit();
  return G_SOURCE_CONTINUE;
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare");
  gtk_window_set_default_size(GTK_WINDOW(window), 1024, 768);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(window), area);
  g_signal_connect(area, "draw", G_CALLBACK(paint), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_unix_signal_add(SIGTERM, quit, nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}

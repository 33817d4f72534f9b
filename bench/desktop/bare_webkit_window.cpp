// The second floor for the desktop program's figures: the bare window with
// a WebKit view as the program lays one over its stage (a 960×144 strip at
// the bottom, no compositing, an ephemeral context), created before the
// window shows and loading a page through a proxy that nobody answers, so
// no traffic leaves the machine and the page never arrives.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>

static gboolean paint(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);  // #3366cc, which the bench looks for
  cairo_paint(cr);
  return TRUE;
}

static gboolean placeStrip(GtkOverlay*, GtkWidget*, GdkRectangle* allocation, gpointer) {
  *allocation = {34, 624, 960, 144};
  return TRUE;
}

static gboolean quit(gpointer) {
  gtk_main_quit();
  return G_SOURCE_CONTINUE;
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare with a web view");
  gtk_window_set_default_size(GTK_WINDOW(window), 1024, 768);
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(window), overlay);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_container_add(GTK_CONTAINER(overlay), area);
  g_signal_connect(area, "draw", G_CALLBACK(paint), nullptr);

  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  // Port 9 (discard) on loopback: nothing listens, the proxy refuses.
  WebKitNetworkProxySettings* proxy = webkit_network_proxy_settings_new("http://127.0.0.1:9", nullptr);
  webkit_website_data_manager_set_network_proxy_settings(webkit_web_context_get_website_data_manager(context),
                                                         WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
  webkit_network_proxy_settings_free(proxy);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), view);
  g_signal_connect(overlay, "get-child-position", G_CALLBACK(placeStrip), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "http://ads.example.invalid/adds/page.html");

  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_unix_signal_add(SIGTERM, quit, nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  g_object_unref(context);
  return 0;
}

// The WebKit side of the program as a module of its own
// (libdorvelinka_webkit.so), loaded once the menu is on screen: WebKit and
// the hundred libraries it brings take longer to load than the rest of the
// program's start. The program reaches it through this one entry point.
#include <glib.h>

#include <cstring>
#include <memory>
#include <utility>

#include "app/webkit_web_view.hpp"

namespace {
// GDK is told not to use OpenGL, and the web view draws without it anyway;
// WebKit's warning that it found none is no news.
void dropGlNotice(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
  if (message && std::strstr(message, "because GTK failed to initialize GL")) return;
  g_log_default_handler(domain, level, message, nullptr);
}
}  // namespace

extern "C" __attribute__((visibility("default"))) rt::WebViewBackendFactory* dorvelinka_webkit_web_views(
    app::StageWindow* window, std::shared_ptr<app::LinkPermission> links, const rt::Clock* clock) {
  g_log_set_handler(nullptr, G_LOG_LEVEL_WARNING, dropGlNotice, nullptr);
  return new app::WebKitWebViews(*window, std::move(links), *clock);
}

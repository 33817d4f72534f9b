// The WebKit side of the program as a module of its own
// (libdorvelinka_webkit.so), loaded once the menu is on screen: WebKit and
// the hundred libraries it brings take longer to load than the rest of the
// program's start. The program reaches it through the entry points below.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <glib.h>

#include <cstring>
#include <memory>
#include <utility>

#include <webkit2/webkit2.h>

#include "app/webkit_web_view.hpp"

namespace {
// GDK is told not to use OpenGL, and the web view draws without it anyway;
// WebKit's warning that it found none is no news.
void dropGlNotice(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
  if (message && std::strstr(message, "because GTK failed to initialize GL")) return;
  g_log_default_handler(domain, level, message, nullptr);
}
}  // namespace

// Called on the thread that loaded the module, before anything of WebKit
// runs on the main loop. WebKit's first context starts EGL, which loads the
// graphics driver (Mesa's, a few hundred thousand relocations) on the
// thread that makes it, and WebKit must be made on the main thread. Started
// here first, off the main loop, the driver is already loaded then: a
// display of its own (no window system needed) is started and kept for the
// run, so the driver is not unloaded again. Where EGL cannot start, WebKit
// finds out for itself later.
extern "C" __attribute__((visibility("default"))) void dorvelinka_webkit_prepare() {
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display != EGL_NO_DISPLAY) eglInitialize(display, nullptr, nullptr);
}

namespace {
// Setting up the web context's class starts JavaScriptCore and its heap.
void startJavaScriptCore() { g_type_class_unref(g_type_class_ref(WEBKIT_TYPE_WEB_CONTEXT)); }

void setUpClasses() {
  for (GType type : {WEBKIT_TYPE_WEBSITE_DATA_MANAGER, WEBKIT_TYPE_WEB_VIEW, WEBKIT_TYPE_SETTINGS})
    g_type_class_unref(g_type_class_ref(type));
}
}  // namespace

// WebKit's own start on the main thread, before the web views are made, in
// steps that each fit in a frame tick; the list ends with null.
using StartStep = void (*)();
extern "C" __attribute__((visibility("default"))) const StartStep dorvelinka_webkit_start_steps[] = {
    startJavaScriptCore, setUpClasses, nullptr};

extern "C" __attribute__((visibility("default"))) rt::WebViewBackendFactory* dorvelinka_webkit_web_views(
    app::StageWindow* window, std::shared_ptr<app::LinkPermission> links, const rt::Clock* clock) {
  g_log_set_handler(nullptr, G_LOG_LEVEL_WARNING, dropGlNotice, nullptr);
  return new app::WebKitWebViews(*window, std::move(links), *clock);
}

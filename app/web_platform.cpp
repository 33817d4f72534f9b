#include "web_platform.hpp"

#include <dlfcn.h>
#include <glib.h>

#include <cstdio>
#include <string>

#include "browser_launcher.hpp"

namespace app {
namespace {
// Built beside the program (app/webkit_module.cpp).
constexpr const char* kWebKitModule = "libdorvelinka_webkit.so";

// Loads the WebKit module from the program's own folder; null, after a line
// on stderr, when it cannot: the game then plays without web views.
std::shared_ptr<rt::WebViewBackendFactory> loadWebKitViews(StageWindow& window) {
  gchar* self = g_file_read_link("/proc/self/exe", nullptr);
  gchar* folder = self ? g_path_get_dirname(self) : g_strdup(".");
  gchar* path = g_build_filename(folder, kWebKitModule, nullptr);
  g_free(self);
  g_free(folder);
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  g_free(path);
  using Make = rt::WebViewBackendFactory* (*)(StageWindow*);
  auto make = module ? reinterpret_cast<Make>(dlsym(module, "dorvelinka_webkit_web_views")) : nullptr;
  if (!make) {
    std::fprintf(stderr, "dorvelinka: no web view: %s\n", dlerror());
    return nullptr;
  }
  // The module stays loaded to the end: its views may outlive the factory.
  return std::shared_ptr<rt::WebViewBackendFactory>(make(&window));
}
}  // namespace

std::shared_ptr<DeferredWebViews> makeWebViewBackends(StageWindow& window) {
  return std::make_shared<DeferredWebViews>([&window] { return loadWebKitViews(window); });
}

std::shared_ptr<rt::BrowserLauncher> makeBrowserLauncher() { return std::make_shared<SystemBrowserLauncher>(); }

}  // namespace app

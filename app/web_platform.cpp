#include "web_platform.hpp"

#include "browser_launcher.hpp"
#include "program_module.hpp"

namespace app {
namespace {
// WebKit is the module libdorvelinka_webkit.so (app/webkit_module.cpp).
// Null when it cannot be loaded: the game then plays without web views.
std::shared_ptr<rt::WebViewBackendFactory> loadWebKitViews(StageWindow& window) {
  using Make = rt::WebViewBackendFactory* (*)(StageWindow*);
  auto make = reinterpret_cast<Make>(
      programModuleEntry("libdorvelinka_webkit.so", "dorvelinka_webkit_web_views", "no web view"));
  return make ? std::shared_ptr<rt::WebViewBackendFactory>(make(&window)) : nullptr;
}
}  // namespace

std::shared_ptr<DeferredWebViews> makeWebViewBackends(StageWindow& window) {
  return std::make_shared<DeferredWebViews>([&window] { return loadWebKitViews(window); });
}

std::shared_ptr<rt::BrowserLauncher> makeBrowserLauncher() { return std::make_shared<SystemBrowserLauncher>(); }

}  // namespace app

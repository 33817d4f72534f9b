#include "web_platform.hpp"

#include "browser_launcher.hpp"
#include "program_module.hpp"

namespace app {
namespace {
// A link goes out within this long of the tap that asked for it.
constexpr rt::Micros kTapWindow = 1'000'000;

const rt::Clock& webClock() {
  static const rt::MonotonicClock clock;
  return clock;
}

// The web views report a person's taps here; the launcher takes one per link.
std::shared_ptr<LinkPermission> linkPermission() {
  static const auto permission = std::make_shared<LinkPermission>(webClock(), kTapWindow);
  return permission;
}

// WebKit is the module libdorvelinka_webkit.so (app/webkit_module.cpp).
// Null when it cannot be loaded: the game then plays without web views.
std::shared_ptr<rt::WebViewBackendFactory> loadWebKitViews(StageWindow& window) {
  using Make = rt::WebViewBackendFactory* (*)(StageWindow*, std::shared_ptr<LinkPermission>, const rt::Clock*);
  auto make = reinterpret_cast<Make>(
      programModuleEntry("libdorvelinka_webkit.so", "dorvelinka_webkit_web_views", "no web view"));
  return make ? std::shared_ptr<rt::WebViewBackendFactory>(make(&window, linkPermission(), &webClock())) : nullptr;
}
}  // namespace

std::shared_ptr<DeferredWebViews> makeWebViewBackends(StageWindow& window) {
  return std::make_shared<DeferredWebViews>([&window] { return loadWebKitViews(window); });
}

std::shared_ptr<rt::BrowserLauncher> makeBrowserLauncher() {
  return std::make_shared<SystemBrowserLauncher>(linkPermission(), webClock());
}

}  // namespace app

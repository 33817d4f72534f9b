#include "web_platform.hpp"

#include "browser_launcher.hpp"
#include "webkit_web_view.hpp"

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
}  // namespace

std::shared_ptr<rt::WebViewBackendFactory> makeWebViewBackends(StageWindow& window) {
  return std::make_shared<WebKitWebViews>(window, linkPermission(), webClock());
}

std::shared_ptr<rt::BrowserLauncher> makeBrowserLauncher() {
  return std::make_shared<SystemBrowserLauncher>(linkPermission(), webClock());
}

}  // namespace app

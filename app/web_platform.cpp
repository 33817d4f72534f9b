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
std::shared_ptr<rt::TapWindow> tapsOnWebViews() {
  static const auto taps = std::make_shared<rt::TapWindow>(webClock(), kTapWindow);
  return taps;
}
}  // namespace

std::shared_ptr<rt::WebViewBackendFactory> makeWebViewBackends(StageWindow& window) {
  return std::make_shared<WebKitWebViews>(window, tapsOnWebViews(), webClock());
}

std::shared_ptr<rt::BrowserLauncher> makeBrowserLauncher() {
  return std::make_shared<SystemBrowserLauncher>(tapsOnWebViews(), webClock());
}

}  // namespace app

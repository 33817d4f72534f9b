#include "web_platform.hpp"

#include "browser_launcher.hpp"
#include "webkit_web_view.hpp"

namespace app {

std::shared_ptr<DeferredWebViews> makeWebViewBackends(StageWindow& window) {
  return std::make_shared<DeferredWebViews>([&window] { return std::make_shared<WebKitWebViews>(window); });
}

std::shared_ptr<rt::BrowserLauncher> makeBrowserLauncher() { return std::make_shared<SystemBrowserLauncher>(); }

}  // namespace app

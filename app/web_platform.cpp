#include "web_platform.hpp"

namespace app {

// Neither exists yet: the advertisement panel brings the WebKit view and
// the browser hand-off.
std::shared_ptr<rt::WebViewBackendFactory> makeWebViewBackends(StageWindow&) { return nullptr; }

std::shared_ptr<rt::BrowserLauncher> makeBrowserLauncher() { return nullptr; }

}  // namespace app

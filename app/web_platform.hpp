#pragma once
// The desktop program's web side: the backend of the runtime's web views
// (native views laid over the stage in the window's overlay, placed through
// its letterbox) and the hand-off of links to the system browser.
#include <memory>

#include "navigate.hpp"
#include "stage_web_view.hpp"
#include "stage_window.hpp"

namespace app {

// Null: web views show nothing.
std::shared_ptr<rt::WebViewBackendFactory> makeWebViewBackends(StageWindow& window);
// Null: links go nowhere.
std::shared_ptr<rt::BrowserLauncher> makeBrowserLauncher();

}  // namespace app

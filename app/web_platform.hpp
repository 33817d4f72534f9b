#pragma once
// The desktop program's web side: the backend of the runtime's web views
// (native views laid over the stage in the window's overlay, placed through
// its letterbox) and the hand-off of links to the system browser.
#include <memory>

#include "deferred_web_views.hpp"
#include "navigate.hpp"
#include "stage_web_view.hpp"
#include "stage_window.hpp"

namespace app {

// WebKit views, made real by `start()` (null: web views show nothing).
std::shared_ptr<DeferredWebViews> makeWebViewBackends(StageWindow& window);
// Null: links go nowhere.
std::shared_ptr<rt::BrowserLauncher> makeBrowserLauncher();

}  // namespace app

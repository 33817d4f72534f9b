#pragma once
// The runtime's web views on WebKitGTK. Each is a WebKitWebView laid over
// the stage in the window's overlay at its viewport, scaled with the stage
// (position, size and page zoom), taking the pointer inside it. A viewport
// off the stage leaves the view attached and loading, just out of sight.
//
// What the runtime hears from it:
//   - a finished page load (COMPLETE) only for a top-level load that
//     succeeded: no load error, no HTTP error status (400 and up), not
//     cancelled by a newer load, not an empty page in place of the one
//     asked for;
//   - a location change, which a listener may cancel, for every top-level
//     navigation: the view's own loads, the user's navigations, links that
//     ask for a new window (target=_blank) and window.open. A page that
//     moves itself by script is judged at its response, where the main
//     frame can be told from the page's own frames (iframes), whose
//     automatic loads are not location changes. WebKit cannot tell whose
//     frame a user's click navigates, so a click inside an iframe counts
//     as a location change too.
// Every view shares one ephemeral web context: no cookies, cache or
// storage are left on the device.
#include <memory>

#include "stage_web_view.hpp"
#include "stage_window.hpp"

namespace app {

class WebKitWebViews : public rt::WebViewBackendFactory {
 public:
  explicit WebKitWebViews(StageWindow& window);
  ~WebKitWebViews() override;
  WebKitWebViews(const WebKitWebViews&) = delete;
  WebKitWebViews& operator=(const WebKitWebViews&) = delete;

  std::unique_ptr<rt::WebViewBackend> create(rt::StageWebView& owner) override;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace app

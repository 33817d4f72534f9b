#pragma once
// The runtime's web views on WebKitGTK. Each is a WebKitWebView laid over
// the stage in the window's overlay at its viewport, scaled with the stage
// (position, size and page zoom), taking the pointer inside it. The view is
// clipped to the stage: a part of the viewport outside it (in the bars of a
// wide or tall window, or off the stage altogether) is neither drawn nor
// tapped, and the page goes on loading and running there.
//
// What the runtime hears from it:
//   - a finished page load (COMPLETE) only for a top-level load that
//     succeeded: no load error, no HTTP error status (400 and up), not
//     cancelled by a newer load, not an empty page in place of the one
//     asked for;
//   - a location change, which a listener may cancel, for every top-level
//     navigation: the view's own loads, the user's navigations, links that
//     ask for a new window (target=_blank) and window.open. A page that
//     moves itself by script to a location that brings a response (http,
//     https, data:, blob:) is judged at its response, where the main frame
//     can be told from the page's own frames (iframes), whose automatic
//     loads are not location changes; one that moves itself anywhere else
//     (about:blank) is judged before it starts. WebKit cannot tell whose
//     frame a user's click navigates, so a click inside an iframe counts as
//     a location change too.
//
// The page is a stranger's code: it gets nothing beyond its view. No
// download ever starts, no dialog opens (print, alert/confirm/prompt, file
// chooser, colour chooser, log-in, context menu, full screen), every
// permission is denied, and each refusal is said on stderr, at most one
// line a second. The page's process runs under a memory limit, watched
// also while the page's script holds the process (page_process_guard.cpp),
// and ends with the program; when it dies the view loads its page again,
// at most once a minute. No text of the page reaches the X selections
// (page_selection_guard.hpp).
//
// A person's tap (pointer or touch) on a view is reported to the link
// permission, from its press to its lift and whether it was lifted on the
// view, and so is, while the owner judges a location change, whether the
// person's gesture started it: the browser launcher asks both before a
// link leaves the program. What the view lets its page do is decided in
// app/web_view_decisions.hpp; this side only reads WebKit's signals into
// facts and hands the answers back.
//
// Every view shares one ephemeral web context: no cookies, cache or
// storage are left on the device.
#include <memory>

#include "runtime/clock.hpp"
#include "runtime/stage_web_view.hpp"
#include "app/stage_window.hpp"
#include "app/browser_launcher.hpp"

namespace app {

class WebKitWebViews : public rt::WebViewBackendFactory {
 public:
  WebKitWebViews(StageWindow& window, std::shared_ptr<LinkPermission> links, const rt::Clock& clock);
  ~WebKitWebViews() override;
  WebKitWebViews(const WebKitWebViews&) = delete;
  WebKitWebViews& operator=(const WebKitWebViews&) = delete;

  std::unique_ptr<rt::WebViewBackend> create(rt::StageWebView& owner) override;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace app

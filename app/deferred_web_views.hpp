#pragma once
// Web views whose native side comes later. Starting WebKit (its context,
// its web and network processes) takes longer than the rest of the game's
// start, so the program shows its menu first. Until `start()`, a view only
// remembers where it is placed and what it is to load; `start()` makes the
// real views, `placeViews()` places them there and `loadPages()` hands each
// the page it is to load (three steps, as each takes a good part of a frame
// tick). Scripts cannot tell: a
// view's news (a finished load, a location change) comes later on the
// event loop either way.
#include <memory>

#include "runtime/stage_web_view.hpp"

namespace app {

class DeferredWebViews : public rt::WebViewBackendFactory {
 public:
  DeferredWebViews();
  ~DeferredWebViews() override;
  DeferredWebViews(const DeferredWebViews&) = delete;
  DeferredWebViews& operator=(const DeferredWebViews&) = delete;

  std::unique_ptr<rt::WebViewBackend> create(rt::StageWebView& owner) override;

  // Makes a real view with `real` for every view made so far; views made
  // later are real at once. Null: there are no real views, and every view
  // shows nothing for good. Only the first call does anything.
  void start(std::shared_ptr<rt::WebViewBackendFactory> real);
  // Places the real views where they were asked to be before `start`.
  void placeViews();
  // Loads in the real views the pages asked for before `start`.
  void loadPages();
  bool started() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace app

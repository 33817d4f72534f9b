#pragma once
// Web views whose native side comes later. Starting WebKit (its context,
// its web and network processes) takes longer than the rest of the game's
// start, so the program shows its menu first. Until `start()`, a view only
// remembers where it is placed and what it is to load; `start()` makes the
// real views and hands each of them just that. Scripts cannot tell: a
// view's news (a finished load, a location change) comes later on the
// event loop either way.
#include <functional>
#include <memory>

#include "runtime/stage_web_view.hpp"

namespace app {

class DeferredWebViews : public rt::WebViewBackendFactory {
 public:
  using MakeFactory = std::function<std::shared_ptr<rt::WebViewBackendFactory>()>;
  explicit DeferredWebViews(MakeFactory makeReal);
  ~DeferredWebViews() override;
  DeferredWebViews(const DeferredWebViews&) = delete;
  DeferredWebViews& operator=(const DeferredWebViews&) = delete;

  std::unique_ptr<rt::WebViewBackend> create(rt::StageWebView& owner) override;

  // Makes the real factory and a real view for every view made so far;
  // views made later are real at once. Only the first call does anything.
  void start();
  bool started() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace app

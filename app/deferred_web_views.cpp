/*
 * Stands in for native web views until start() brings the real factory. Each view keeps its last
 * placement and URL, and State lists the views made before start(), which then go through
 * becomeReal, placePending and loadPending as start(), placeViews() and loadPages() are called in
 * that order. Views made after a start with a factory wrap a real view from the beginning and join
 * no list.
 */
#include "app/deferred_web_views.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {
namespace {

class DeferredView : public rt::WebViewBackend {
 public:
  DeferredView(rt::StageWebView& owner, std::shared_ptr<DeferredWebViews::State> state);
  ~DeferredView() override;

  // A later placement replaces an earlier one, so only the last is kept.
  void setPlacement(rt::Stage* stage, const rt::Rectangle& viewPort) override {
    // Cleared even when the real view exists: a placement made between start() and placeViews()
    // goes straight through, and the older one must not be replayed over it.
    placement_.reset();
    if (real_) return real_->setPlacement(stage, viewPort);
    placement_ = Placement{stage, viewPort};
  }

  // A later load replaces an earlier one, so only the last is kept.
  void loadURL(const std::string& url) override {
    url_.reset();
    if (real_) return real_->loadURL(url);
    url_ = url;
  }

  void becomeReal(rt::WebViewBackendFactory& factory) { real_ = factory.create(owner_); }

  void placePending() {
    if (real_ && placement_) real_->setPlacement(placement_->stage, placement_->viewPort);
    placement_.reset();
  }

  void loadPending() {
    if (real_ && url_) real_->loadURL(*url_);
    url_.reset();
  }

 private:
  struct Placement {
    rt::Stage* stage;
    rt::Rectangle viewPort;
  };
  rt::StageWebView& owner_;
  std::shared_ptr<DeferredWebViews::State> state_;
  std::unique_ptr<rt::WebViewBackend> real_;
  std::optional<Placement> placement_;
  std::optional<std::string> url_;
};

}  // namespace

// Views may outlive the factory; they share this with it.
struct DeferredWebViews::State {
  std::shared_ptr<rt::WebViewBackendFactory> real;
  bool started = false;
  // These are bare pointers: a view takes itself out of all three lists in its destructor, so one
  // that dies between two steps is not called.
  std::vector<DeferredView*> waiting;
  std::vector<DeferredView*> toPlace;
  std::vector<DeferredView*> toLoad;
};

DeferredView::DeferredView(rt::StageWebView& owner, std::shared_ptr<DeferredWebViews::State> state)
    : owner_(owner), state_(std::move(state)) {
  if (state_->started) {
    if (state_->real) real_ = state_->real->create(owner_);
  } else {
    state_->waiting.push_back(this);
  }
}

DeferredView::~DeferredView() {
  std::erase(state_->waiting, this);
  std::erase(state_->toPlace, this);
  std::erase(state_->toLoad, this);
}

DeferredWebViews::DeferredWebViews() : state_(std::make_shared<State>()) {}

DeferredWebViews::~DeferredWebViews() = default;

std::unique_ptr<rt::WebViewBackend> DeferredWebViews::create(rt::StageWebView& owner) {
  return std::make_unique<DeferredView>(owner, state_);
}

void DeferredWebViews::start(std::shared_ptr<rt::WebViewBackendFactory> real) {
  if (state_->started) return;
  state_->started = true;
  state_->real = std::move(real);
  auto waiting = std::exchange(state_->waiting, {});
  // Without a factory the views are on no list, and the started flag stays set, so a later start()
  // cannot make them real.
  if (!state_->real) return;
  for (DeferredView* v : waiting) v->becomeReal(*state_->real);
  state_->toPlace = waiting;
  state_->toLoad = std::move(waiting);
}

void DeferredWebViews::placeViews() {
  // The list is emptied as it is taken, so a second call finds nothing to place.
  for (DeferredView* v : std::exchange(state_->toPlace, {})) v->placePending();
}

void DeferredWebViews::loadPages() {
  for (DeferredView* v : std::exchange(state_->toLoad, {})) v->loadPending();
}

bool DeferredWebViews::started() const { return state_->started; }

}  // namespace app

/*
 * Passes placement and URLs to the backend and turns its reports into events: a finished load is
 * posted to the loop, a proposed navigation is dispatched at once because the backend needs the
 * answer.
 */
#include "runtime/stage_web_view.hpp"

#include <algorithm>

#include "runtime/services.hpp"

namespace rt {

StageWebView::StageWebView() {
  auto services = this->services();
  if (!services) return;
  if (auto* factory = services->webViewFactory()) backend_ = factory->create(*this);
  services->webViews_.push_back(this);
}

StageWebView::~StageWebView() {
  if (auto services = this->services()) std::erase(services->webViews_, this);
}

void StageWebView::setStage(Stage* s) {
  stage_ = s;
  // Either setter sends both values, so stage and viewport may be set in any order.
  if (backend_) backend_->setPlacement(stage_, viewPort_);
}

void StageWebView::setViewPort(const Rectangle& r) {
  viewPort_ = r;
  if (backend_) backend_->setPlacement(stage_, viewPort_);
}

void StageWebView::loadURL(const std::string& url) {
  if (backend_) backend_->loadURL(url);
}

bool StageWebView::coversPoint(double x, double y) const { return stage_ && viewPort_.contains(x, y); }

void StageWebView::backendLoadComplete() {
  auto self = std::static_pointer_cast<StageWebView>(weak_from_this().lock());
  auto services = this->services();
  // self is null while the view is being constructed or destroyed, when nothing could keep it
  // alive for the posted task.
  if (!services || !self) return;
  // The captured self keeps the view alive until the loop runs this.
  services->loop().post([self] {
    Event e(Event::COMPLETE);
    self->dispatchEvent(e);
  });
}

bool StageWebView::backendLocationChanging(const std::string& location) {
  LocationChangeEvent e(LocationChangeEvent::LOCATION_CHANGING, location, true);
  dispatchEvent(e);
  return e.isDefaultPrevented();
}

}  // namespace rt

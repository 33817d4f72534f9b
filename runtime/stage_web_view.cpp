#include "runtime/stage_web_view.hpp"

#include <algorithm>

#include "runtime/services.hpp"

namespace rt {

StageWebView::StageWebView() : services_(Services::running()) {
  if (!services_) return;
  if (auto* factory = services_->webViewFactory()) backend_ = factory->create(*this);
  services_->webViews_.push_back(this);
}

StageWebView::~StageWebView() {
  if (services_) std::erase(services_->webViews_, this);
}

void StageWebView::setStage(Stage* s) {
  stage_ = s;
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
  if (!services_ || !self) return;
  services_->loop().post([self] {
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

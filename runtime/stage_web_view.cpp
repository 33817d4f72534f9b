#include "stage_web_view.hpp"

#include <algorithm>

#include "player.hpp"

namespace rt {
namespace {
std::vector<StageWebView*>& views() {
  static std::vector<StageWebView*> v;
  return v;
}
}  // namespace

const std::vector<StageWebView*>& StageWebView::liveViews() { return views(); }

StageWebView::StageWebView() {
  if (Player* p = Player::current(); p && p->webViews()) backend_ = p->webViews()->create(*this);
  views().push_back(this);
}

StageWebView::~StageWebView() { std::erase(views(), this); }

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
  Player* p = Player::current();
  auto self = std::static_pointer_cast<StageWebView>(weak_from_this().lock());
  if (!p || !self) return;
  p->loop().post([self] {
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

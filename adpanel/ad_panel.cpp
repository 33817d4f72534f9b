#include "adpanel/ad_panel.hpp"

#include <string>

#include "adpanel/ad_panel_constants.hpp"
#include "runtime/navigate.hpp"
#include "runtime/value.hpp"
#include "runtime/diagnostics.hpp"

namespace adpanel {

Symbol4_2::Symbol4_2() { addFrameScript({{0, [this] { frame1(); }}}); }

const rt::FieldTable* Symbol4_2::displayFields() const {
  static const rt::FieldTable table = rt::FieldTable().field("closeBT", &Symbol4_2::closeBT);
  return &table;
}

void Symbol4_2::frame1() {
  moveThroughRoot(AD_HIDDEN_Y);
  adBlock = std::make_shared<rt::StageWebView>();
  closeBT->addEventListener(rt::MouseEvent::CLICK, this, &Symbol4_2::closeBTf2);
  timerAI = std::make_shared<rt::Timer>(AD_RESHOW_DELAY_MS, 1);  // ticks once per start
  timerAI->addEventListener(rt::TimerEvent::TIMER, this, &Symbol4_2::AI);
  createAdBlock();
}

// The listeners come after loadURL: the view's news arrive later on the
// event loop, so the first load still reaches them.
void Symbol4_2::createAdBlock() {
  adBlock->setStage(stage());
  adBlock->setViewPort(rt::Rectangle(AD_VIEWPORT_HIDDEN));
  adBlock->loadURL(std::string(AD_PAGE_URL));
  adBlock->addEventListener(rt::LocationChangeEvent::LOCATION_CHANGING, this, &Symbol4_2::handler_LocationChanging);
  adBlock->addEventListener(rt::Event::COMPLETE, this, &Symbol4_2::onKey);
}

// Every finished load shows the panel, whatever the re-show timer is doing.
void Symbol4_2::onKey(rt::Event&) { showPanel(); }

// A close while the timer runs leaves the earlier schedule standing.
void Symbol4_2::closeBTf2(rt::MouseEvent&) {
  hidePanel();
  timerAI->start();
}

// Stopped with its count back at 0, so the next close waits the full delay.
void Symbol4_2::AI(rt::TimerEvent&) {
  showPanel();
  timerAI->stop();
  timerAI->reset();
}

// Exact string comparison: any other location, however close, is kept out
// of the strip and opened in the system browser instead.
void Symbol4_2::handler_LocationChanging(rt::LocationChangeEvent& event) {
  if (rt::looseEquals(rt::Value(event.location()), rt::Value(AD_PAGE_URL))) return;
  event.preventDefault();
  rt::navigateToURL(rt::URLRequest(event.location()), rt::Value::null());
}

void Symbol4_2::showPanel() {
  moveThroughRoot(AD_SHOWN_Y);
  adBlock->setViewPort(rt::Rectangle(AD_VIEWPORT_SHOWN));
}

void Symbol4_2::hidePanel() {
  moveThroughRoot(AD_HIDDEN_Y);
  adBlock->setViewPort(rt::Rectangle(AD_VIEWPORT_HIDDEN));
}

void Symbol4_2::moveThroughRoot(double y) {
  auto* root = dynamic_cast<rt::MovieClip*>(this->root());
  auto ads = root ? root->namedObject("ads") : nullptr;
  if (!ads) {
    rt::diagnostics().say("adpanel: the root has no `ads` to move");
    return;
  }
  ads->setY(y);
}

}  // namespace adpanel

// The Menu button: the only way off the game screen. It detaches the game
// (listeners, show timer) and saves nothing.
#include "game/game_constants.hpp"
#include "game/main_timeline.hpp"

namespace game {

using rt::MouseEvent;

void MainTimeline::menuF(MouseEvent&) {
  menu->removeEventListener(MouseEvent::MOUSE_OUT, this, &MainTimeline::menuf3);
  menu->removeEventListener(MouseEvent::MOUSE_OVER, this, &MainTimeline::menuf2);
  menu->removeEventListener(MouseEvent::CLICK, this, &MainTimeline::menuF);
  timer->reset();
  timer->stop();
  cat->removeEventListener(MouseEvent::CLICK, this, &MainTimeline::Click);
  lion->removeEventListener(MouseEvent::CLICK, this, &MainTimeline::Click);
  dog->removeEventListener(MouseEvent::CLICK, this, &MainTimeline::Click);
  korova->removeEventListener(MouseEvent::CLICK, this, &MainTimeline::Click);
  timer->removeEventListener(rt::TimerEvent::TIMER, this, &MainTimeline::game);
  gotoAndStop(MENU_FRAME);
}

void MainTimeline::menuf2(MouseEvent&) { menu->gotoAndStop(movie::kButtonHighlightedFrame); }
void MainTimeline::menuf3(MouseEvent&) { menu->gotoAndStop(movie::kButtonNormalFrame); }

}  // namespace game

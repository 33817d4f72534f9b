// The main menu: the best score, New game, and Continue while a saved game
// exists (its stored score above 0).
#include "game/game_constants.hpp"
#include "game/main_timeline.hpp"

namespace game {

using rt::MouseEvent;

namespace {
// The Continue test, made afresh at every event.
bool savedGameExists(const rt::DynamicObject& data) { return rt::looseGreater(data.get("Score"), rt::Value(0)); }
}  // namespace

void MainTimeline::frame3() {
  stop();
  showBestScore();
  newGame->addEventListener(MouseEvent::CLICK, this, &MainTimeline::newGameF);
  newGame->addEventListener(MouseEvent::MOUSE_OVER, this, &MainTimeline::newGamef2);
  newGame->addEventListener(MouseEvent::MOUSE_OUT, this, &MainTimeline::newGamef3);
  Continue->addEventListener(MouseEvent::MOUSE_OVER, this, &MainTimeline::Continuef2);
  Continue->addEventListener(MouseEvent::MOUSE_OUT, this, &MainTimeline::Continuef3);
  Continue->addEventListener(MouseEvent::CLICK, this, &MainTimeline::Continuef);
}

void MainTimeline::showBestScore() {
  if (rt::looseGreater(stored()->get("maxScore"), rt::Value(0)))
    max_score->setText(stored()->get("maxScore").toString());
  else
    max_score->setText(kNoBestText);
}

void MainTimeline::removeMenuListeners() {
  newGame->removeEventListener(MouseEvent::MOUSE_OUT, this, &MainTimeline::newGamef3);
  newGame->removeEventListener(MouseEvent::MOUSE_OVER, this, &MainTimeline::newGamef2);
  Continue->removeEventListener(MouseEvent::MOUSE_OUT, this, &MainTimeline::Continuef3);
  Continue->removeEventListener(MouseEvent::MOUSE_OVER, this, &MainTimeline::Continuef2);
  newGame->removeEventListener(MouseEvent::CLICK, this, &MainTimeline::newGameF);
  Continue->removeEventListener(MouseEvent::CLICK, this, &MainTimeline::Continuef);
}

void MainTimeline::newGameF(MouseEvent&) {
  removeMenuListeners();
  // Our own choice: New game always starts afresh at score 0 and length 3,
  // also when Continue was used earlier in this run (the mark would
  // otherwise stay set and every later New game would restore the save).
  contin = false;
  gotoAndStop(GAME_FRAME);
}

void MainTimeline::newGamef2(MouseEvent&) { newGame->gotoAndStop(movie::kButtonHighlightedFrame); }
void MainTimeline::newGamef3(MouseEvent&) { newGame->gotoAndStop(movie::kButtonNormalFrame); }

void MainTimeline::Continuef2(MouseEvent&) {
  if (savedGameExists(*stored())) Continue->gotoAndStop(movie::kButtonHighlightedFrame);
}
void MainTimeline::Continuef3(MouseEvent&) {
  if (savedGameExists(*stored())) Continue->gotoAndStop(movie::kButtonNormalFrame);
}

void MainTimeline::Continuef(MouseEvent&) {
  if (!savedGameExists(*stored())) return;
  removeMenuListeners();
  contin = true;  // set before the goto: the game screen's script reads it
  gotoAndStop(GAME_FRAME);
}

}  // namespace game

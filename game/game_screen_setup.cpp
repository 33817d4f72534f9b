// Entering the game screen: a fresh game or the saved one, the first
// sequence, the show timer and the screen's listeners.
#include <utility>

#include "game/game_constants.hpp"
#include "game/main_timeline.hpp"
#include "runtime/math.hpp"
#include "game/voices.hpp"
#include "runtime/diagnostics.hpp"

namespace game {

using rt::MouseEvent;

void MainTimeline::frame4() {
  showBestScore();
  vspishki = std::make_shared<rt::Array>();
  score = 0;
  faza = START_LENGTH;
  gFaza = 0;
  if (contin.toBoolean()) {
    score = stored()->get("Score");
    faza = stored()->get("Faza");
  }
  n_score->setText(score.toString());
  generateSequence();
  timer = std::make_shared<rt::Timer>(SHOW_INTERVAL_MS, 0);
  timer->addEventListener(rt::TimerEvent::TIMER, this, &MainTimeline::game);
  timer->start();
  regim = "See";
  cat->addEventListener(MouseEvent::CLICK, this, &MainTimeline::Click);
  lion->addEventListener(MouseEvent::CLICK, this, &MainTimeline::Click);
  dog->addEventListener(MouseEvent::CLICK, this, &MainTimeline::Click);
  korova->addEventListener(MouseEvent::CLICK, this, &MainTimeline::Click);
  s1 = std::make_shared<z_cat>();
  s2 = std::make_shared<z_lion>();
  s3 = std::make_shared<z_dog>();
  s4 = std::make_shared<z_korova>();
  menu->addEventListener(MouseEvent::CLICK, this, &MainTimeline::menuF);
  menu->addEventListener(MouseEvent::MOUSE_OVER, this, &MainTimeline::menuf2);
  menu->addEventListener(MouseEvent::MOUSE_OUT, this, &MainTimeline::menuf3);
}

namespace {
// Any of the four animals, equally likely.
rt::Value randomAnimal() { return rt::Value(rt::Math::floor(rt::Math::random() * 4)); }
}  // namespace

// Fills elements 0 to faza-1 of the existing array, no animal following
// itself. Elements past the length keep whatever an earlier, longer
// sequence left there.
void MainTimeline::generateSequence() {
  auto sequence = vspishki.as<rt::Array>();
  if (!sequence) return;
  if (rt::looseGreater(faza, kMaxSequenceLength) && !std::exchange(lengthBeyondLimitReported_, true))
    rt::diagnostics().say("game: a sequence length of " + rt::numberToString(faza.toNumber()) + " is beyond " +
                          std::to_string(kMaxSequenceLength) + "; building the first " +
                          std::to_string(kMaxSequenceLength) + " animals only");
  i = 0;
  while (rt::looseLess(i, faza) && rt::looseLess(i, kMaxSequenceLength)) {
    sequence->set(i, randomAnimal());
    if (rt::looseGreater(i, rt::Value(0))) {
      rt::Value previous(i.toNumber() - 1);
      while (rt::looseEquals(sequence->get(i), sequence->get(previous))) sequence->set(i, randomAnimal());
    }
    i = i.plusOne();
  }
}

}  // namespace game

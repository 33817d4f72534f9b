// The player's turn: each tap on an animal is judged against the sequence.
#include "game/game_constants.hpp"
#include "game/main_timeline.hpp"

namespace game {

// The instance name of an animal's clip; undefined for anything that is
// not (loosely) 0 to 3.
rt::Value MainTimeline::kkkk(const rt::Value& animal) {
  if (rt::looseEquals(animal, rt::Value(0))) return "cat";
  if (rt::looseEquals(animal, rt::Value(1))) return "lion";
  if (rt::looseEquals(animal, rt::Value(2))) return "dog";
  if (rt::looseEquals(animal, rt::Value(3))) return "korova";
  return rt::Value::undefined();
}

rt::Value MainTimeline::Click(rt::MouseEvent& event) {
  // Taps while the sequence is being shown are ignored.
  if (!rt::looseEquals(regim, "Repeat")) return rt::Value::undefined();

  auto* tapped = dynamic_cast<rt::DisplayObject*>(event.target().get());
  rt::Value expected = sequenceAt(gFaza);
  rt::Value tappedName = tapped ? rt::Value(tapped->name()) : rt::Value::undefined();

  if (rt::looseEquals(tappedName, kkkk(expected))) {
    perecluchatel(expected);
    gFaza = gFaza.plusOne();
    score = score.plusOne();
    showMessage(movie::kCorrectLabel);
    rearmShowTimer();
    // A new best is stored at once, at the tap that sets it.
    if (rt::looseLess(stored()->get("maxScore"), score)) {
      stored()->set("maxScore", score);
      showMessage(movie::kNewBestLabel);
      gamevars->flush(0);
      max_score->setText(stored()->get("maxScore").toString());
    }
    if (rt::looseEquals(gFaza, faza)) {
      // Sequence complete: a new level, one animal longer, shown from the
      // next tick, a full period after this tap.
      gFaza = 0;
      faza = faza.plusOne();
      n_score->setText(score.toString());
      generateSequence();
      regim = "See";
      rearmShowTimer();
      showMessage(movie::kNewLevelLabel);
    }
    n_score->setText(score.toString());
  } else {
    // A wrong tap starts over at once; the start is saved straight away.
    showMessage(movie::kLossLabel);
    gFaza = 0;
    faza = START_LENGTH;
    score = 0;
    stored()->set("Score", score);
    stored()->set("Faza", faza);
    gamevars->flush(0);
    n_score->setText(score.toString());
    generateSequence();
    regim = "See";
    rearmShowTimer();
  }
  return rt::Value::undefined();
}

}  // namespace game

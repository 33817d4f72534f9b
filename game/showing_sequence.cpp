// Showing the sequence: one animal per show-timer tick while the phase is
// "See"; the first tick of each showing saves the game.
#include "game/game_constants.hpp"
#include "game/main_timeline.hpp"

namespace game {

void MainTimeline::game(rt::TimerEvent&) {
  if (!rt::looseEquals(regim, "See")) return;
  if (rt::looseEquals(gFaza, rt::Value(0))) {
    stored()->set("Score", score);
    stored()->set("Faza", faza);
    log->gotoAndStop(movie::kInstructionsFrame);
    gamevars->flush(0);
  }
  gFaza = gFaza.plusOne();
  perecluchatel(sequenceAt(rt::Value(gFaza.toNumber() - 1)));
}

// Plays one animal's animation and voice. Only the numbers 0 to 3 select
// an animal.
rt::Value MainTimeline::perecluchatel(const rt::Value& animal) {
  std::shared_ptr<rt::MovieClip> clip;
  std::shared_ptr<rt::Sound> voice;
  if (rt::strictEquals(animal, rt::Value(0))) clip = cat, voice = s1;
  else if (rt::strictEquals(animal, rt::Value(1))) clip = lion, voice = s2;
  else if (rt::strictEquals(animal, rt::Value(2))) clip = dog, voice = s3;
  else if (rt::strictEquals(animal, rt::Value(3))) clip = korova, voice = s4;
  if (clip) {
    clip->gotoAndPlay(movie::kAnimalRestFrame);
    voice->play(0, 0, rt::Value::null());
  }
  return rt::Value::undefined();
}

}  // namespace game

// The loading frame: open the store once per run and, on a first run, write
// "no best score" and "no saved game".
#include "game/game_constants.hpp"
#include "game/main_timeline.hpp"

namespace game {

void MainTimeline::frame2() {
  gamevars = rt::SharedObject::getLocal(kStoreName, rt::Value::null(), false);
  // A best score that reads as false (absent, or 0) counts as a first run.
  if (!stored()->get("maxScore").toBoolean()) {
    stored()->set("maxScore", NO_RECORD);
    stored()->set("Score", 0);
    gamevars->flush(0);
  }
  contin = false;
  // No stop: the timeline moves on to the menu at the next frame tick.
}

}  // namespace game

// The root timeline's construction, its display-field table and the
// start-up splash.
#include "game/main_timeline.hpp"

namespace game {

MainTimeline::MainTimeline() {
  // The game state starts out undefined. (The base clip is built before
  // these fields, which it never reads, so the order makes no difference.)
  contin = rt::Value::undefined();
  vspishki = rt::Value::undefined();
  score = rt::Value::undefined();
  faza = rt::Value::undefined();
  gFaza = rt::Value::undefined();
  i = rt::Value::undefined();
  regim = rt::Value::undefined();
  addFrameScript({{0, [this] { frame1(); }},
                  {1, [this] { frame2(); }},
                  {2, [this] { frame3(); }},
                  {3, [this] { frame4(); }}});
}

const rt::FieldTable* MainTimeline::displayFields() const {
  static const rt::FieldTable table = rt::FieldTable()
                                          .field("ads", &MainTimeline::ads)
                                          .field("log", &MainTimeline::log)
                                          .field("newGame", &MainTimeline::newGame)
                                          .field("korova", &MainTimeline::korova)
                                          .field("n_score", &MainTimeline::n_score)
                                          .field("Continue", &MainTimeline::Continue)
                                          .field("menu", &MainTimeline::menu)
                                          .field("dog", &MainTimeline::dog)
                                          .field("max_score", &MainTimeline::max_score)
                                          .field("cat", &MainTimeline::cat)
                                          .field("movra", &MainTimeline::movra)
                                          .field("lion", &MainTimeline::lion);
  return &table;
}

// The splash: nothing to do; the timeline plays on to the loading frame.
void MainTimeline::frame1() {}

}  // namespace game

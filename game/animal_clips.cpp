#include "game/animal_clips.hpp"

#include "movie/frames.hpp"
#include "game/game_constants.hpp"
#include "game/main_timeline.hpp"

namespace game {

void checkEndOfShow(rt::MovieClip& clip) {
  auto* root = dynamic_cast<MainTimeline*>(clip.parent());
  if (!root) return;
  if (!rt::looseEquals(root->regim, "See")) return;
  // Only the last animal of a showing finds the position at the length;
  // earlier ones finish before the next tick raises it.
  if (!rt::looseEquals(root->gFaza, root->faza)) return;
  root->gFaza = 0;
  root->regim = "Repeat";
  root->timer->reset();
  root->timer->stop();
}

// Frame scripts are registered by frame index, which counts from 0.
Cft_6::Cft_6() {
  addFrameScript({{0, [this] { frame1(); }}, {movie::kCatLastFrame - 1, [this] { frame18(); }}});
}
void Cft_6::frame1() { stop(); }
void Cft_6::frame18() { checkEndOfShow(*this); }

Symbol6_10::Symbol6_10() {
  addFrameScript({{0, [this] { frame1(); }}, {movie::kLionLastFrame - 1, [this] { frame38(); }}});
}
void Symbol6_10::frame1() { stop(); }
void Symbol6_10::frame38() { checkEndOfShow(*this); }

Symbol7_7::Symbol7_7() {
  addFrameScript({{0, [this] { frame1(); }}, {movie::kDogLastFrame - 1, [this] { frame18(); }}});
}
void Symbol7_7::frame1() { stop(); }
void Symbol7_7::frame18() { checkEndOfShow(*this); }

Symbol8_8::Symbol8_8() {
  addFrameScript({{0, [this] { frame1(); }}, {movie::kCowLastFrame - 1, [this] { frame39(); }}});
}
void Symbol8_8::frame1() { stop(); }
void Symbol8_8::frame39() { checkEndOfShow(*this); }

}  // namespace game

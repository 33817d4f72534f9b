#pragma once
// The message box on the game screen: frame 1 the instructions, then the
// answers to a tap, each on a labelled frame (movie/frames.hpp). Showing a
// message is a gotoAndStop to its label; the box never plays.
#include "runtime/movie_clip.hpp"

namespace game {

class Symbol9_9 : public rt::MovieClip {
 public:
  Symbol9_9();
  std::string className() const override { return "Symbol9_9"; }
  void frame1();
};

}  // namespace game

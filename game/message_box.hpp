#pragma once
// The message box on the game screen: frame 1 the instructions, frames 2 to
// 5 the answers to a tap ("True!", "Loss", "New level!", "New max score").
// Showing a message is a gotoAndStop to its label; the box never plays.
#include "movie_clip.hpp"

class Symbol9_9 : public rt::MovieClip {
 public:
  Symbol9_9();
  std::string className() const override { return "Symbol9_9"; }
  void frame1();
};

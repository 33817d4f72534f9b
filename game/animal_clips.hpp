#pragma once
// The four animals of the game screen. Each rests on frame 1 and plays its
// animation once when sent gotoAndPlay(1). Their last frames carry the same
// script, which ends a showing: when the animal shown last finishes, the
// turn goes to the player.
#include "runtime/movie_clip.hpp"

namespace game {

// Hands the turn to the player when the clip's parent, the root, is in
// phase "See" with the position at the sequence length. A clip that has
// left the root (the Menu button was tapped mid-animation) changes nothing.
void checkEndOfShow(rt::MovieClip& clip);

// The cat, animal 0 (18 frames).
class Cft_6 : public rt::MovieClip {
 public:
  Cft_6();
  std::string className() const override { return "Cft_6"; }
  void frame1();
  void frame18();
};

// The lion, animal 1 (38 frames).
class Symbol6_10 : public rt::MovieClip {
 public:
  Symbol6_10();
  std::string className() const override { return "Symbol6_10"; }
  void frame1();
  void frame38();
};

// The dog, animal 2 (18 frames).
class Symbol7_7 : public rt::MovieClip {
 public:
  Symbol7_7();
  std::string className() const override { return "Symbol7_7"; }
  void frame1();
  void frame18();
};

// The cow, animal 3 (39 frames).
class Symbol8_8 : public rt::MovieClip {
 public:
  Symbol8_8();
  std::string className() const override { return "Symbol8_8"; }
  void frame1();
  void frame39();
};

}  // namespace game

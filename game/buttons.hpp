#pragma once
// The two-frame buttons: frame 1 the normal look, frame 2 the highlighted
// look. Each rests on the frame it is sent to; the root's handlers switch
// the looks and act on clicks.
#include "runtime/movie_clip.hpp"

namespace game {

// The New game button on the main menu.
class Symbol2_4 : public rt::MovieClip {
 public:
  Symbol2_4();
  std::string className() const override { return "Symbol2_4"; }
  void frame1();
};

// The Continue button on the main menu.
class Symbol3_5 : public rt::MovieClip {
 public:
  Symbol3_5();
  std::string className() const override { return "Symbol3_5"; }
  void frame1();
};

// The Menu button on the game screen.
class Symbol4copy_11 : public rt::MovieClip {
 public:
  Symbol4copy_11();
  std::string className() const override { return "Symbol4copy_11"; }
  void frame1();
};

}  // namespace game

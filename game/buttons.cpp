#include "game/buttons.hpp"

namespace game {

// Without the stop on frame 1 a button would play on, blinking between its
// two looks.
Symbol2_4::Symbol2_4() { addFrameScript({{0, [this] { frame1(); }}}); }
void Symbol2_4::frame1() { stop(); }

Symbol3_5::Symbol3_5() { addFrameScript({{0, [this] { frame1(); }}}); }
void Symbol3_5::frame1() { stop(); }

Symbol4copy_11::Symbol4copy_11() { addFrameScript({{0, [this] { frame1(); }}}); }
void Symbol4copy_11::frame1() { stop(); }

}  // namespace game

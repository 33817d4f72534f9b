#include "game/message_box.hpp"

namespace game {

Symbol9_9::Symbol9_9() { addFrameScript({{0, [this] { frame1(); }}}); }

// A new box rests on the instructions instead of playing through its
// messages.
void Symbol9_9::frame1() { stop(); }

}  // namespace game

#pragma once
// Lets one thing happen during a person's tap: at most once per tap, from
// the press until `window` after the lift. A web view's page may ask for
// anything at any time; what reaches outside the program (the system
// browser) waits for a tap like this. A link follows the lift, and a child
// may hold a finger down for seconds before lifting it: the tap lasts as
// long as the finger stays. A press that slides off before it is lifted is
// no tap.
#include "runtime/clock.hpp"

namespace rt {

class TapWindow {
 public:
  TapWindow(const Clock& clock, Micros window) : clock_(clock), window_(window) {}

  // A finger or button came down. Taps that come before the previous one
  // was used still allow only one thing: the latest opens the window afresh.
  void pressed() {
    down_ = true;
    open_ = true;
  }

  // While down, it slid off what was pressed: this press is no tap, even
  // if it comes back before the lift.
  void slidOff() {
    if (down_) open_ = false;
  }

  // It came up again, where it was pressed or elsewhere.
  void lifted(bool whereItWasPressed) {
    if (!down_) return;
    down_ = false;
    lift_ = clock_.now();
    if (!whereItWasPressed) open_ = false;
  }

  // A press and its lift at once.
  void tapped() {
    pressed();
    lifted(true);
  }

  // True at most once per tap, and only from its press until the window
  // after its lift has passed.
  bool take() {
    if (!open_ || (!down_ && clock_.now() - lift_ > window_)) return false;
    open_ = false;
    return true;
  }

 private:
  const Clock& clock_;
  Micros window_;
  Micros lift_ = 0;
  bool down_ = false;
  bool open_ = false;
};

}  // namespace rt

#pragma once
// Lets one thing happen just after a person's tap: at most once per tap,
// and only within `window` of it. A web view's page may ask for anything at
// any time; what reaches outside the program (the system browser) waits
// for a tap like this.
#include "runtime/clock.hpp"

namespace rt {

class TapWindow {
 public:
  TapWindow(const Clock& clock, Micros window) : clock_(clock), window_(window) {}

  // A person tapped. Taps that come before the previous one was used still
  // allow only one thing: the latest opens the window afresh.
  void tapped() {
    lastTap_ = clock_.now();
    open_ = true;
  }

  // True at most once per tap, and only within the window after it.
  bool take() {
    if (!open_ || clock_.now() - lastTap_ > window_) return false;
    open_ = false;
    return true;
  }

 private:
  const Clock& clock_;
  Micros window_;
  Micros lastTap_ = 0;
  bool open_ = false;
};

}  // namespace rt

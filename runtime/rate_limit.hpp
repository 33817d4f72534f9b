#pragma once
// At most one occurrence per interval: a line on stderr that a page could
// otherwise make a thousand times a second, a reload after the web view's
// page process died. Counts what it held back, so the next line can say so.
#include <algorithm>

#include "runtime/clock.hpp"

namespace rt {

class RateLimit {
 public:
  RateLimit(const Clock& clock, Micros interval) : clock_(clock), interval_(interval) {}

  // True when nothing was allowed within the last interval; the first call
  // is always allowed.
  bool allow() {
    const Micros now = clock_.now();
    if (any_ && now - last_ < interval_) {
      ++refused_;
      return false;
    }
    any_ = true;
    last_ = now;
    heldBack_ = refused_;
    refused_ = 0;
    return true;
  }

  // How many were refused between the last allowed one and the one before.
  int heldBack() const { return heldBack_; }

  // How long until `allow` would say yes; 0: now.
  Micros waitLeft() const { return any_ ? std::max<Micros>(0, last_ + interval_ - clock_.now()) : 0; }

 private:
  const Clock& clock_;
  Micros interval_;
  bool any_ = false;
  Micros last_ = 0;
  int refused_ = 0;
  int heldBack_ = 0;
};

}  // namespace rt

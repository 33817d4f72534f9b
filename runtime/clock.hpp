#pragma once
// Time sources for the event loop, in microseconds. Tests drive a virtual
// clock by hand; the program reads the monotonic clock.
#include <chrono>
#include <cstdint>

namespace rt {

using Micros = std::int64_t;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Micros now() const = 0;
};

class VirtualClock : public Clock {
 public:
  Micros now() const override { return now_; }
  void set(Micros t) { now_ = t; }

 private:
  Micros now_ = 0;
};

class MonotonicClock : public Clock {
 public:
  Micros now() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace rt

#pragma once
// The random numbers a program draws (Math.random). A player has one; a
// test gives it one with a known seed, and the same one again for a
// restart, so a run replays whole.
#include <cstdint>
#include <random>

namespace rt {

class RandomSource {
 public:
  // Seeded from the system's entropy: a new sequence each run.
  RandomSource() : engine_(std::random_device{}()) {}
  // A known sequence.
  explicit RandomSource(std::uint64_t seed) : engine_(seed) {}

  // A number from 0 up to but not including 1.
  double next() { return double(engine_() >> 11) * 0x1.0p-53; }
  void seed(std::uint64_t seed) { engine_.seed(seed); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace rt

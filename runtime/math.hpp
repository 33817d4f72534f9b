#pragma once
// The language's Math: one random source for the whole program. Only tests
// seed it, to replay a known sequence.
#include <cstdint>

namespace rt::Math {

// A number from 0 up to but not including 1.
double random();
double floor(double x);
void seedForTests(std::uint64_t seed);

}  // namespace rt::Math

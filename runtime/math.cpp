#include "runtime/math.hpp"

#include <cmath>
#include <random>

namespace rt::Math {
namespace {
std::mt19937_64& engine() {
  static std::mt19937_64 e{std::random_device{}()};
  return e;
}
}  // namespace

double random() { return double(engine()() >> 11) * 0x1.0p-53; }
double floor(double x) { return std::floor(x); }
void seedForTests(std::uint64_t seed) { engine().seed(seed); }

}  // namespace rt::Math

#include "runtime/math.hpp"

#include <cmath>

#include "runtime/random_source.hpp"
#include "runtime/services.hpp"

namespace rt::Math {

double random() {
  if (Services* services = Services::running()) return services->random().next();
  // Drawn with no player running: still a number, from a source of this
  // thread's own.
  thread_local RandomSource fallback;
  return fallback.next();
}

double floor(double x) { return std::floor(x); }

}  // namespace rt::Math

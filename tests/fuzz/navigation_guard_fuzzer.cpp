#include "tests/fuzz/fuzz_main.hpp"
#include "tests/fuzz/navigation_guard_check.hpp"
#include "tests/fuzz/store_file_check.hpp"

namespace {
// One program for the whole run, as the panel lives for the whole run.
std::string checkLocation(const std::uint8_t* data, std::size_t size) {
  static fuzz::NavigationGuardRig rig(fuzz::detail::scratch());
  return rig.check(data, size);
}
}  // namespace

DORV_FUZZ_TARGET(checkLocation)

#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdint>

#include "tests/fuzz/fuzz_main.hpp"
#include "tests/fuzz/web_view_decisions_check.hpp"

namespace {
// The decisions and the launcher say each refusal on stderr, which comes
// to thousands of lines a second here: every input runs with stderr on
// /dev/null, while the sanitizers and the findings go to the real one.
int realStderr = -1;
int nowhere = -1;

std::string quietly(const std::uint8_t* data, std::size_t size) {
  dup2(nowhere, 2);
  std::string finding = fuzz::checkWebViewDecisions(data, size);
  dup2(realStderr, 2);
  return finding;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  realStderr = dup(2);
  nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(realStderr)));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::report(quietly(data, size));
  return 0;
}

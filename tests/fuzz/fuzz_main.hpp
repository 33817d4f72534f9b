#pragma once
// libFuzzer's entry points around a check that returns what went wrong: a
// finding is printed and aborts, so the fuzzer keeps the input. The
// runtime's one-line messages about bad input are silenced, as they come
// by the thousand here.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace fuzz {

inline void report(const std::string& finding) {
  if (finding.empty()) return;
  std::fprintf(stderr, "finding: %s\n", finding.c_str());
  std::abort();
}

}  // namespace fuzz

#define DORV_FUZZ_TARGET(check)                                                   \
  extern "C" int LLVMFuzzerInitialize(int*, char***) {                            \
    std::cerr.rdbuf(nullptr);                                                     \
    return 0;                                                                     \
  }                                                                               \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    fuzz::report(check(data, size));                                              \
    return 0;                                                                     \
  }

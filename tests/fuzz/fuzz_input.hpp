#pragma once
// Reads a fuzzer's bytes as a stream of small choices; past the end every
// read gives zeros, so any input is a complete one.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint64_t u64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | byte();
    return v;
  }
  double f64() {
    const std::uint64_t bits = u64();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  // Up to `max` characters from `alphabet`.
  std::string from(const char* alphabet, std::size_t max) {
    const std::size_t n = byte() % (max + 1), size = std::strlen(alphabet);
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += alphabet[byte() % size];
    return out;
  }
  bool done() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzz

/*
 * Builds the complete output in memory as one byte string, then writes it in a single call. Header
 * fields and samples alike go through put16, which emits the low byte first whatever the machine's
 * byte order.
 */
#include "pcm_output.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>

#include "voice_segment.hpp"

namespace voices {

namespace {

void put16(std::string& out, std::uint16_t v) {
  out.push_back(char(v & 0xff));
  out.push_back(char(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
  put16(out, std::uint16_t(v & 0xffff));
  put16(out, std::uint16_t(v >> 16));
}

std::string wavHeader(std::uint32_t dataBytes) {
  std::string h;
  h += "RIFF";
  // Counts what follows this field: 36 more header bytes plus the data, so 10 frames give 76.
  put32(h, 36 + dataBytes);
  h += "WAVEfmt ";
  put32(h, 16);
  put16(h, 1);  // integer PCM
  put16(h, 2);  // channels
  put32(h, std::uint32_t(kSampleRate));
  put32(h, std::uint32_t(kSampleRate) * 4);
  put16(h, 4);   // bytes per frame
  put16(h, 16);  // bits per sample
  h += "data";
  put32(h, dataBytes);
  return h;
}

}  // namespace

bool writePcm(const std::vector<double>& track, const std::string& path) {
  std::string bytes;
  const bool wav = path.size() >= 4 && path.compare(path.size() - 4, 4, ".wav") == 0;
  if (wav) bytes = wavHeader(std::uint32_t(track.size() * 4));
  for (double x : track) {
    // Clamping comes first because a value beyond full scale would not fit in 16 bits; -1.0
    // becomes -32767.
    const auto s = std::int16_t(std::lround(std::clamp(x, -1.0, 1.0) * 32767.0));
    put16(bytes, std::uint16_t(s));
    put16(bytes, std::uint16_t(s));
  }
  std::ofstream file(path, std::ios::binary);
  // Flushing here makes a failure on still-buffered bytes count too.
  if (!file.write(bytes.data(), std::streamsize(bytes.size())) || !file.flush()) {
    std::cerr << "voice_synth: cannot write " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace voices

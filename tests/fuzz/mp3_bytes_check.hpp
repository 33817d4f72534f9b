#pragma once
// Any bytes given to the MP3 decoder: it returns, never runs away, and
// says why when it decodes nothing. Output is bounded by the input's size
// (256 sample frames per byte) and by ten minutes. Returns what went
// wrong, or an empty string.
#include <cstdint>
#include <span>
#include <string>

#include "runtime/mp3_decoder.hpp"

namespace fuzz {

inline std::string checkMp3Bytes(const std::uint8_t* data, std::size_t size) {
  const rt::Mp3Decoding d = rt::decodeMp3(std::span<const std::uint8_t>(data, size));
  if (!d.pcm) return d.error.empty() ? "nothing decoded and no reason given" : "";
  if (!d.error.empty()) return "decoded sound with an error: " + d.error;
  if (d.pcm->samples.size() % rt::Pcm::kChannels != 0) return "a sample frame cut in half";
  if (d.pcm->frames() > size * 256) return "more sound than the bytes allow";
  if (d.pcm->frames() > std::size_t{10} * 60 * rt::Pcm::kSampleRate) return "more than ten minutes of sound";
  return "";
}

}  // namespace fuzz

#pragma once
// MP3 to Pcm, through libmpg123, entirely in memory. Every decoded sample is
// kept (no gapless trimming): a file of F Layer III frames gives exactly
// F * 1152 sample frames. A trailing ID3v1 tag is ignored. Bytes that hold
// no MPEG audio give a null result and a reason; the output is bounded by
// the input's size, so no input makes the decoder run away.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "runtime/pcm.hpp"

namespace rt {

struct Mp3Decoding {
  std::shared_ptr<const Pcm> pcm;  // null when nothing could be decoded
  std::string error;               // why, when pcm is null
};

Mp3Decoding decodeMp3(std::span<const std::uint8_t> bytes);

}  // namespace rt

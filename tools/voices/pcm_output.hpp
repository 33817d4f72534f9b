#pragma once
// Writes a mono track as 16-bit little-endian stereo PCM, the same signal in
// both channels: a bare sample stream for the encoder, or a WAV file for
// listening, chosen by the file name's ending.
#include <string>
#include <vector>

namespace voices {

// Samples are in [-1, 1]. Returns false, with a message on stderr, when the
// file cannot be written.
bool writePcm(const std::vector<double>& track, const std::string& path);

}  // namespace voices

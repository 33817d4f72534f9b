// voice_synth ANIMAL SAMPLES OUTPUT
// Synthesises one animal's voice, SAMPLES per channel at 44.1 kHz, and
// writes it as 16-bit stereo: raw little-endian PCM, or WAV when OUTPUT ends
// in ".wav". The result depends on nothing but the arguments.
#include <charconv>
#include <cstring>
#include <iostream>
#include <string_view>

#include "animal_voices.hpp"
#include "pcm_output.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: voice_synth cat|lion|dog|cow SAMPLES OUTPUT(.raw|.wav)\n";
    return 2;
  }
  const auto animal = voices::animalNamed(argv[1]);
  if (!animal) {
    std::cerr << "voice_synth: unknown animal '" << argv[1] << "' (cat, lion, dog or cow)\n";
    return 2;
  }
  std::size_t samples = 0;
  const std::string_view count = argv[2];
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), samples);
  if (error != std::errc() || end != count.data() + count.size() || samples == 0 || samples > 10'000'000) {
    std::cerr << "voice_synth: SAMPLES must be a whole number from 1 to 10000000, not '" << argv[2] << "'\n";
    return 2;
  }
  return voices::writePcm(voices::synthesiseVoice(*animal, samples), argv[3]) ? 0 : 1;
}

// voice_synth ANIMAL SAMPLES OUTPUT [GAIN_DB]
// Synthesises one animal's voice, SAMPLES per channel at 44.1 kHz, and
// writes it as 16-bit stereo: raw little-endian PCM, or WAV when OUTPUT ends
// in ".wav". GAIN_DB (default 0) raises or lowers it from its -5 dBFS peak;
// a gain that would clip is refused. The result depends on nothing but the
// arguments.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <string_view>

#include "animal_voices.hpp"
#include "pcm_output.hpp"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: voice_synth cat|lion|dog|cow SAMPLES OUTPUT(.raw|.wav) [GAIN_DB]\n";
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
  double gainDb = 0.0;
  if (argc == 5) {
    const std::string_view text = argv[4];
    const auto [gainEnd, gainError] = std::from_chars(text.data(), text.data() + text.size(), gainDb);
    if (gainError != std::errc() || gainEnd != text.data() + text.size() || !(std::abs(gainDb) <= 40.0)) {
      std::cerr << "voice_synth: GAIN_DB must be a number of dB from -40 to 40, not '" << argv[4] << "'\n";
      return 2;
    }
  }
  const auto track = voices::synthesiseVoice(*animal, samples, gainDb);
  double peak = 0.0;
  for (double x : track) peak = std::max(peak, std::abs(x));
  // The MP3 encoder overshoots the input's peak a little: keep 3 dB clear.
  if (20.0 * std::log10(peak) > -3.0) {
    std::cerr << "voice_synth: a gain of " << gainDb << " dB puts the " << argv[1] << "'s peak at "
              << 20.0 * std::log10(peak) << " dBFS, above -3 dBFS\n";
    return 1;
  }
  return voices::writePcm(track, argv[3]) ? 0 : 1;
}

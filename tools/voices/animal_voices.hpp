#pragma once
// The four animals' voices as recipes of vocal segments: a meow, a roar with
// grunts after it, a growl and two barks, and a moo.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace voices {

enum class Animal { cat, lion, dog, cow };

// "cat", "lion", "dog" or "cow".
std::optional<Animal> animalNamed(std::string_view name);

// The finished voice, exactly `samples` long at kSampleRate, mono: its peak
// at -5 dBFS, then `gainDb` added (generate picks the gain that gives every
// voice the same loudness). The sound fits in the first 0.5 s (dog), 1.1 s
// (cat), 2.2 s (cow and lion); anything past `samples` is cut.
std::vector<double> synthesiseVoice(Animal animal, std::size_t samples, double gainDb = 0.0);

}  // namespace voices

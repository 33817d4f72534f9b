#pragma once
// The four animals' voices as recipes of vocal segments: a meow, a roar with
// grunts after it, three barks and a moo.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace voices {

enum class Animal { cat, lion, dog, cow };

// "cat", "lion", "dog" or "cow".
std::optional<Animal> animalNamed(std::string_view name);

// The finished voice, exactly `samples` long at kSampleRate, mono, peaks at
// -5 dBFS. The sound fits in the first 1.2 s (dog), 1.7 s (cat), 2.4 s (cow)
// or 2.85 s (lion); anything past `samples` is cut.
std::vector<double> synthesiseVoice(Animal animal, std::size_t samples);

}  // namespace voices

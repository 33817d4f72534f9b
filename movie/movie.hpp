#pragma once
// The movie: stage, the four root frames, the clip symbols with their
// frames, texts, pictures and voices, as data. The root symbol is bound to
// "MainTimeline"; the clips to the class names the game registers
// (Symbol2_4, Symbol3_5, Symbol4copy_11, Symbol9_9, Cft_6, Symbol6_10,
// Symbol7_7, Symbol8_8, Symbol4_2); the voices to z_cat, z_lion, z_dog and
// z_korova.
#include <memory>

#include "movie/frames.hpp"
#include "runtime/library.hpp"

namespace movie {

// Builds the whole library once per call; pictures and sounds point into
// the embedded assets.
std::shared_ptr<const rt::Library> buildMovie();

}  // namespace movie

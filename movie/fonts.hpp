#pragma once
// The movie's three fonts by role. Every text names one of these families;
// the fonts come from the files embedded under assets/fonts/, never from
// the machine.
#include <memory>

#include "runtime/font_library.hpp"

namespace movie {

// Captions, labels, messages, the title and the button captions.
inline constexpr const char* kCaptionFont = "Dorvelinka Caption";
// The three score fields.
inline constexpr const char* kScoreFont = "Dorvelinka Score";
// The start-up splash texts.
inline constexpr const char* kSplashFont = "Dorvelinka Splash";

// A font library holding exactly the movie's embedded font files.
std::shared_ptr<rt::FontLibrary> movieFonts();

}  // namespace movie

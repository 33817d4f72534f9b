// The four voices. The classes are the game's; the movie only binds each
// class name to its MP3.

#include "cmake/embedded_files.hpp"
#include "movie/build_steps.hpp"
#include "runtime/diagnostics.hpp"

namespace movie {

void addVoices(rt::Library& library) {
  struct Voice {
    const char* className;
    const char* file;
  };
  static constexpr Voice kVoices[] = {
      {"z_cat", "voices/cat.mp3"},
      {"z_lion", "voices/lion.mp3"},
      {"z_dog", "voices/dog.mp3"},
      {"z_korova", "voices/cow.mp3"},
  };
  for (const auto& v : kVoices) {
    auto mp3 = embedded::find(v.file);
    if (mp3.empty()) rt::diagnostics().say(std::string("movie: no voice ") + v.file + "; " + v.className + " stays silent");
    library.addSound(v.className, mp3);
  }
}

}  // namespace movie

#include "program/program_player.hpp"

#include "movie/movie.hpp"
#include "program/program_classes.hpp"

std::shared_ptr<const rt::Library> programMovie() {
  // Read only once built, so every player may share it.
  static const std::shared_ptr<const rt::Library> library = movie::buildMovie();
  return library;
}

rt::PlayerConfig programPlayerConfig(ProgramPlatform platform) {
  rt::PlayerConfig config;
  static_cast<rt::ServicesConfig&>(config) = std::move(platform);
  config.library = programMovie();
  config.classes = programClasses();
  return config;
}

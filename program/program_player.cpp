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
  config.library = programMovie();
  config.classes = programClasses();
  config.clock = platform.clock;
  config.store = std::move(platform.store);
  config.audioSink = std::move(platform.audioSink);
  config.webViews = std::move(platform.webViews);
  config.launcher = std::move(platform.launcher);
  return config;
}

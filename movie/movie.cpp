/*
 * Fills one fresh library by running the build steps in turn, then hands it out as read only.
 */
#include "movie/movie.hpp"

#include "movie/build_steps.hpp"

namespace movie {

std::shared_ptr<const rt::Library> buildMovie() {
  auto library = std::make_shared<rt::Library>();
  addScreens(*library);
  addButtons(*library);
  addMessageBox(*library);
  addAnimals(*library);
  addAdPanel(*library);
  addVoices(*library);
  return library;
}

}  // namespace movie

#pragma once
// Stand-ins for the game's clip classes, so the movie can be played and
// drawn without the game (the screen renderer, the movie's own tests).
// Each stand-in is a plain clip that stops on its first frame and reports
// the class name it stands for.
#include <memory>

#include "runtime/class_registry.hpp"

namespace movie {

std::shared_ptr<rt::ClassRegistry> standInClasses();

}  // namespace movie

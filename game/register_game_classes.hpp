#pragma once
// Makes the game's classes known by the names the movie binds them to.
#include "runtime/class_registry.hpp"

namespace game {

void registerGameClasses(rt::ClassRegistry& classes);

}  // namespace game

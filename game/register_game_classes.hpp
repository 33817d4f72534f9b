#pragma once
// Makes the game's classes known by the names the movie binds them to.
#include "class_registry.hpp"

void registerGameClasses(rt::ClassRegistry& classes);

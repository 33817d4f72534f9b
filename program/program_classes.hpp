#pragma once
// The program's classes: the game's and the advertisement panel's, by the
// names the movie binds them to. The desktop program, the tests and the
// benchmarks all play the movie with this one registry.
#include <memory>

#include "runtime/class_registry.hpp"

std::shared_ptr<const rt::ClassRegistry> programClasses();

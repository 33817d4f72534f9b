#pragma once
// The program's player: the movie with the program's classes, on whatever
// platform plays it. The desktop program, the tests, the benchmarks and the
// screen renderer differ only in that platform.
#include <memory>

#include "runtime/clock.hpp"
#include "runtime/library.hpp"
#include "runtime/navigate.hpp"
#include "runtime/player.hpp"
#include "runtime/stage_web_view.hpp"
#include "runtime/store_backend.hpp"

// The platform's pieces, each with a stand-in where it is null (see
// runtime/services.hpp).
using ProgramPlatform = rt::ServicesConfig;

// The movie, built on the first call and shared by every player after.
std::shared_ptr<const rt::Library> programMovie();

rt::PlayerConfig programPlayerConfig(ProgramPlatform platform);

#pragma once
// The program's modules: parts built as shared objects beside the program
// and loaded only when they are needed (WebKit and SDL, with the many
// libraries each brings, after the menu is on screen), so they do not
// slow the program's start. Loading one takes a good part of a second, so
// it is done off the main loop (app/background_work.hpp).
#include <string>

namespace app {

struct ProgramModule {
  void* handle = nullptr;  // null when the module cannot be had
  std::string error;       // then why not

  // The entry point `name`, or null when there is no module or no such
  // entry (and then `error` says why).
  void* entry(const char* name);
};

// The module `fileName` in the program's own folder, loaded for good. A
// file that is not a whole module for this machine is not handed to the
// loader. Safe on any thread.
[[nodiscard]] ProgramModule loadProgramModule(const char* fileName);

}  // namespace app

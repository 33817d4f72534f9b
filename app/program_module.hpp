#pragma once
// The program's modules: parts built as shared objects beside the program
// and loaded only when they are needed (WebKit and SDL, with the many
// libraries each brings, after the menu is on screen), so they do not
// slow the program's start.

namespace app {

// The entry point `entry` of the module `fileName` in the program's own
// folder, loaded for good; null, after "dorvelinka: <without>: ..." on
// stderr, when it cannot be had.
void* programModuleEntry(const char* fileName, const char* entry, const char* without);

}  // namespace app

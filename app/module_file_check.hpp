#pragma once
// Whether a file can be handed to the dynamic loader without harm. The
// loader maps a module's segments as the file's headers say; a file cut
// short (a broken copy, a full disk) is mapped past its end and the first
// touch of the missing pages kills the process with SIGBUS, and a FIFO in
// its place blocks the reader for good. So a module is loaded only when it
// is a regular file, an ELF shared object for this very machine, and long
// enough for every segment it asks to have mapped.
#include <string>

namespace app {

// Empty when the open file `fd` may be loaded; otherwise why not, in a few
// words ("not a regular file", "cut short: ...", "built for another
// machine: ...").
std::string moduleFileProblem(int fd);

}  // namespace app

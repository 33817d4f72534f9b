#include "app/program_module.hpp"

#include <fcntl.h>
#include <glib.h>
#include <gmodule.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/module_file_check.hpp"

namespace app {
namespace {
std::string besideProgram(const char* fileName) {
  gchar* self = g_file_read_link("/proc/self/exe", nullptr);
  gchar* folder = self ? g_path_get_dirname(self) : g_strdup(".");
  gchar* path = g_build_filename(folder, fileName, nullptr);
  std::string result = path;
  g_free(self);
  g_free(folder);
  g_free(path);
  return result;
}
}  // namespace

ProgramModule loadProgramModule(const char* fileName) {
  const std::string path = besideProgram(fileName);
  // Not blocking: a FIFO in the module's place must not hold the opener.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {nullptr, path + ": " + std::strerror(errno)};
  const std::string problem = moduleFileProblem(fd);
  close(fd);
  if (!problem.empty()) return {nullptr, path + ": " + problem};
  // Through GModule, not dlopen itself: the libraries' constructors run
  // while the loader's lock is held, and some open modules of their own
  // (GModule's lock), while GTK on the main thread looks up symbols (GModule's
  // lock, then the loader's). Taking GModule's lock first here too keeps
  // the two threads from each holding the lock the other waits for.
  GModule* module = g_module_open(path.c_str(), G_MODULE_BIND_LOCAL);
  if (!module) return {nullptr, g_module_error()};
  // Never closed: what it makes may live to the end of the run.
  g_module_make_resident(module);
  return {module, {}};
}

void* ProgramModule::entry(const char* name) {
  if (!handle) return nullptr;
  gpointer found = nullptr;
  if (!g_module_symbol(static_cast<GModule*>(handle), name, &found) || !found) {
    error = g_module_error();
    return nullptr;
  }
  return found;
}

}  // namespace app

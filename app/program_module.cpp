#include "app/program_module.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <glib.h>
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
  // Never closed: what it makes may live to the end of the run.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return {nullptr, dlerror()};
  return {module, {}};
}

void* ProgramModule::entry(const char* name) {
  if (!handle) return nullptr;
  void* found = dlsym(handle, name);
  if (!found) error = dlerror();
  return found;
}

}  // namespace app

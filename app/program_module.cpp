#include "app/program_module.hpp"

#include <dlfcn.h>
#include <glib.h>

#include <cstdio>

namespace app {

void* programModuleEntry(const char* fileName, const char* entry, const char* without) {
  gchar* self = g_file_read_link("/proc/self/exe", nullptr);
  gchar* folder = self ? g_path_get_dirname(self) : g_strdup(".");
  gchar* path = g_build_filename(folder, fileName, nullptr);
  g_free(self);
  g_free(folder);
  // Never closed: what it makes may live to the end of the run.
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  g_free(path);
  void* found = module ? dlsym(module, entry) : nullptr;
  if (!found) std::fprintf(stderr, "dorvelinka: %s: %s\n", without, dlerror());
  return found;
}

}  // namespace app

// Runs inside each of WebKit's web processes, the processes that run the
// advertisement page: WebKit loads every module of the folder the web views
// name (page-process/ beside the program) into each of them, before any
// page. It keeps the page's process from outliving the program or taking
// the machine's memory, whatever the page's script does; the script holds
// the process's main thread as long as it likes, so nothing here waits for
// that thread.
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "app/page_memory_watch.hpp"

namespace {

std::uint64_t residentMB() {
  unsigned long long size = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%llu %llu", &size, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * std::uint64_t(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

void watchMemory(std::uint64_t limitMB) {
  pthread_setname_np(pthread_self(), "PageMemoryWatch");
  for (;;) {
    const std::uint64_t used = residentMB();
    const app::PageMemoryLook look = app::lookAtPageMemory(used, limitMB);
    if (look.end) {
      std::fprintf(stderr, "web view: the page's process holds %llu MB, more than it may; ending it\n",
                   static_cast<unsigned long long>(used));
      kill(getpid(), SIGKILL);
    }
    std::this_thread::sleep_for(look.next);
  }
}

}  // namespace

// The web views pass the program's process id and the memory limit in MB.
extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension*,
                                                                               const GVariant* data) {
  auto* settings = const_cast<GVariant*>(data);
  if (!settings || !g_variant_is_of_type(settings, G_VARIANT_TYPE("(iu)"))) return;
  gint32 program = 0;
  guint32 limitMB = 0;
  g_variant_get(settings, "(iu)", &program, &limitMB);
  // WebKit ends a web process itself only once it notices, on the process's
  // main thread, that the program has gone. The kernel ends it at once, also
  // when the program is killed: it watches the thread that started the
  // process, and WebKit starts its processes on the program's main thread.
  // A program already gone before this line ran is seen here.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != program && kill(program, 0) != 0 && errno == ESRCH) _exit(0);
  if (limitMB) std::thread(watchMemory, std::uint64_t(limitMB)).detach();
}

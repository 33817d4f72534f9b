#include "browser_launcher.hpp"

#include <gio/gio.h>

#include <cstdio>

#include "web_link.hpp"

namespace app {

// The URL goes to GIO as one argument of the registered browser: no
// shell ever sees it.
void SystemBrowserLauncher::open(const std::string& url) {
  if (!isWebLink(url)) {
    std::fprintf(stderr, "dorvelinka: not opening %s: only http and https links go to the browser\n",
                 printableLocation(url).c_str());
    return;
  }
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    std::fprintf(stderr, "dorvelinka: cannot open %s in the browser: %s\n", printableLocation(url).c_str(),
                 error ? error->message : "unknown error");
    g_clear_error(&error);
  }
}

}  // namespace app

#include "browser_launcher.hpp"

#include <gio/gio.h>

#include <cstdio>

namespace app {
namespace {

// A location as it may appear in a one-line message: no control
// characters, and not endless.
std::string printable(const std::string& url) {
  constexpr std::size_t kMaxShown = 200;
  std::string out;
  for (char c : url.substr(0, kMaxShown)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (url.size() > kMaxShown) out += "...";
  return out;
}

bool isWebLink(const std::string& url) {
  const char* scheme = g_uri_peek_scheme(url.c_str());  // lower case, or null
  return scheme && (g_str_equal(scheme, "http") || g_str_equal(scheme, "https"));
}

}  // namespace

// The URL goes to GIO as one argument of the registered browser: no
// shell ever sees it.
void SystemBrowserLauncher::open(const std::string& url) {
  if (!isWebLink(url)) {
    std::fprintf(stderr, "dorvelinka: not opening %s: only http and https links go to the browser\n",
                 printable(url).c_str());
    return;
  }
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    std::fprintf(stderr, "dorvelinka: cannot open %s in the browser: %s\n", printable(url).c_str(),
                 error ? error->message : "unknown error");
    g_clear_error(&error);
  }
}

}  // namespace app

#include "app/browser_launcher.hpp"

#include <gio/gio.h>

#include <cstdio>

#include "app/web_link.hpp"

namespace app {
namespace {
constexpr rt::Micros kOneLineEvery = 1'000'000;
}

SystemBrowserLauncher::SystemBrowserLauncher(std::shared_ptr<LinkPermission> permission, const rt::Clock& clock,
                                             Launch launch)
    : permission_(std::move(permission)), dropLines_(clock, kOneLineEvery), launch_(std::move(launch)) {}

void SystemBrowserLauncher::open(const std::string& url) {
  if (!isWebLink(url)) return drop(url, "only http and https links go to the browser");
  if (!permission_->personStartedIt || !permission_->taps.take())
    return drop(url, "no tap on the advertisement asked for it");
  launch_(url);
}

// The URL goes to GIO as one argument of the registered browser: no
// shell ever sees it.
void SystemBrowserLauncher::launchDefaultBrowser(const std::string& url) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    std::fprintf(stderr, "dorvelinka: cannot open %s in the browser: %s\n", printableLocation(url).c_str(),
                 error ? error->message : "unknown error");
    g_clear_error(&error);
  }
}

void SystemBrowserLauncher::drop(const std::string& url, const char* why) {
  if (!dropLines_.allow()) return;
  std::fprintf(stderr, "dorvelinka: not opening %s: %s", printableLocation(url).c_str(), why);
  if (int more = dropLines_.heldBack()) std::fprintf(stderr, " (and %d more dropped since the last line)", more);
  std::fputc('\n', stderr);
}

}  // namespace app

/*
 * Lets a link through to the browser only after three checks in open(): its scheme, the flag that
 * a person's gesture started the change, and a tap to spend. A refused link goes to drop(), which
 * writes a rate-limited line; the rest go to launch_.
 */
#include "app/browser_launcher.hpp"

#include <gio/gio.h>

#include <string>

#include "app/web_link.hpp"
#include "runtime/diagnostics.hpp"

namespace app {
namespace {
constexpr rt::Micros kOneLineEvery = 1'000'000;
}

SystemBrowserLauncher::SystemBrowserLauncher(std::shared_ptr<LinkPermission> permission, const rt::Clock& clock,
                                             Launch launch)
    : permission_(std::move(permission)), dropLines_(clock, kOneLineEvery), launch_(std::move(launch)) {}

void SystemBrowserLauncher::open(const std::string& url) {
  if (!isWebLink(url)) return drop(url, "only http and https links go to the browser");
  // The flag is tested first, so a change no person started fails before take() and spends no tap.
  if (!permission_->personStartedIt || !permission_->taps.take())
    return drop(url, "no tap on the advertisement asked for it");
  launch_(url);
}

// The URL goes to GIO as one argument of the registered browser: no
// shell ever sees it.
void SystemBrowserLauncher::launchDefaultBrowser(const std::string& url) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    rt::diagnostics().say("dorvelinka: cannot open " + printableLocation(url) +
                          " in the browser: " + (error ? error->message : "unknown error"));
    // GIO allocates the error and the caller frees it, here after its message was copied into the
    // line.
    g_clear_error(&error);
  }
}

void SystemBrowserLauncher::drop(const std::string& url, const char* why) {
  if (!dropLines_.allow()) return;
  std::string line = "dorvelinka: not opening " + printableLocation(url) + ": " + why;
  if (int more = dropLines_.heldBack()) line += " (and " + std::to_string(more) + " more dropped since the last line)";
  rt::diagnostics().say(line);
}

}  // namespace app

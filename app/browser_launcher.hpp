#pragma once
// Links handed out of the advertisement strip open in the user's default
// browser, and only when a person asked: the location change came from the
// person's own gesture (as WebKit tells) during a tap on a web view (from
// its press until a second after its lift), at most one link per tap. A page that navigates by itself (a
// timer, a loop, a script's click) reaches nothing. Only http and https go out:
// anything else (file:, javascript:, custom schemes) could reach local
// files or programs. What is dropped is said on stderr, at most one line a
// second.
#include <functional>
#include <memory>
#include <string>

#include "runtime/navigate.hpp"
#include "runtime/rate_limit.hpp"
#include "runtime/tap_window.hpp"

namespace app {

// What the web views tell the launcher.
struct LinkPermission {
  LinkPermission(const rt::Clock& clock, rt::Micros tapWindow) : taps(clock, tapWindow) {}
  rt::TapWindow taps;  // a person's taps on any web view
  // Set by a web view while its owner judges a location change that a
  // person's gesture started; a link handed out meanwhile may use a tap.
  bool personStartedIt = false;
};

class SystemBrowserLauncher : public rt::BrowserLauncher {
 public:
  // What starts the browser for a link let out; by default the user's
  // default browser through GIO (tests record instead).
  using Launch = std::function<void(const std::string& url)>;
  SystemBrowserLauncher(std::shared_ptr<LinkPermission> permission, const rt::Clock& clock,
                        Launch launch = launchDefaultBrowser);
  void open(const std::string& url) override;

  static void launchDefaultBrowser(const std::string& url);

 private:
  void drop(const std::string& url, const char* why);

  std::shared_ptr<LinkPermission> permission_;
  rt::RateLimit dropLines_;
  Launch launch_;
};

}  // namespace app

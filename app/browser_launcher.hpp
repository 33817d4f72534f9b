#pragma once
// Links handed out of the advertisement strip open in the user's default
// browser, and only just after a person tapped a web view: at most one link
// per tap, within the tap window. A page that navigates by itself (a timer,
// a loop of window.open) reaches nothing. Only http and https go out:
// anything else (file:, javascript:, custom schemes) could reach local
// files or programs. What is dropped is said on stderr, at most one line a
// second.
#include <memory>
#include <string>

#include "navigate.hpp"
#include "rate_limit.hpp"
#include "tap_window.hpp"

namespace app {

class SystemBrowserLauncher : public rt::BrowserLauncher {
 public:
  SystemBrowserLauncher(std::shared_ptr<rt::TapWindow> taps, const rt::Clock& clock);
  void open(const std::string& url) override;

 private:
  void drop(const std::string& url, const char* why);

  std::shared_ptr<rt::TapWindow> taps_;
  rt::RateLimit dropLines_;
};

}  // namespace app

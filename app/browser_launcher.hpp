#pragma once
// Links handed out of the advertisement strip open in the user's default
// browser. Only http and https go out: anything else (file:, javascript:,
// custom schemes) could reach local files or programs, so it is dropped
// with one line on stderr.
#include <string>

#include "navigate.hpp"

namespace app {

class SystemBrowserLauncher : public rt::BrowserLauncher {
 public:
  void open(const std::string& url) override;
};

}  // namespace app

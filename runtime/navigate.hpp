#pragma once
// Opening a location outside the program, in the system browser.
#include <string>
#include <vector>

#include "runtime/value.hpp"

namespace rt {

struct URLRequest {
  std::string url;
  URLRequest() = default;
  explicit URLRequest(std::string u) : url(std::move(u)) {}
};

class BrowserLauncher {
 public:
  virtual ~BrowserLauncher() = default;
  virtual void open(const std::string& url) = 0;
};

// Remembers every location it was asked to open (tests).
class RecordingLauncher : public BrowserLauncher {
 public:
  void open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

// Hands the request to the running player's launcher (see services.hpp);
// without one it goes nowhere.
void navigateToURL(const URLRequest& request, const Value& window = Value::null());

}  // namespace rt

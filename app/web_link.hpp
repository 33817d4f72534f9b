#pragma once
// Which locations may leave the program for the system browser, and how a
// location is shown in a one-line message.
#include <string>

namespace app {

// Only http and https links go to the browser; file:, javascript: and every
// other scheme could make the browser run or open something local.
bool isWebLink(const std::string& url);

// No control characters, and not endless.
std::string printableLocation(const std::string& url);

}  // namespace app

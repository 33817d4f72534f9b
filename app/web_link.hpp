#pragma once
// Which locations may leave the program for the system browser, which a
// web view judges only once their answer comes, and how a location is shown
// in a one-line message.
#include <string>

namespace app {

// Only http and https links go to the browser; file:, javascript: and every
// other scheme could make the browser run or open something local.
bool isWebLink(const std::string& url);

// Locations whose load brings a response (http, https, data:, blob:), where
// a web view learns whether the main frame or one of the page's own frames
// is going there. Every other location (about:blank and the like) shows at
// once, with no response to wait for.
bool loadsWithResponse(const std::string& url);

// No control characters, and not endless.
std::string printableLocation(const std::string& url);

}  // namespace app

#pragma once
// Locations handed to the system browser: only http and https pass, and a
// web view waits for a response only for http, https, data: and blob:, as a
// reference reading of a URI's scheme says (letter, then letters, digits,
// "+", "-" or "."; up to the first ":"; case-insensitive), and the form of a
// location shown in a message never carries control characters nor runs on.
// Returns what went wrong, or an empty string.
#include <cctype>
#include <cstdint>
#include <string>

#include "app/web_link.hpp"

namespace fuzz {

// The scheme as a reference reading gives it, lower case; empty if none.
inline std::string referenceScheme(const std::string& url) {
  // The launcher hands a C string on: nothing after a NUL counts.
  std::string s = url.substr(0, url.find('\0'));
  auto colon = s.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  if (!std::isalpha(static_cast<unsigned char>(s[0]))) return "";
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.')) return "";
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

inline bool referenceIsWebLink(const std::string& url) {
  const std::string scheme = referenceScheme(url);
  return scheme == "http" || scheme == "https";
}

// A web view waits for the response of these before judging a page's own
// move; every other location it judges at once.
inline bool referenceLoadsWithResponse(const std::string& url) {
  const std::string scheme = referenceScheme(url);
  return scheme == "http" || scheme == "https" || scheme == "data" || scheme == "blob";
}

inline std::string checkBrowserLink(const std::uint8_t* data, std::size_t size) {
  const std::string url(reinterpret_cast<const char*>(data), size);
  if (app::isWebLink(url) != referenceIsWebLink(url)) return "the scheme filter disagrees with the reference";
  if (app::loadsWithResponse(url) != referenceLoadsWithResponse(url))
    return "the web view's wait for a response disagrees with the reference";
  const std::string shown = app::printableLocation(url);
  if (shown.size() > 203) return "a shown location runs on";
  for (char c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a shown location carries a control character";
  return "";
}

}  // namespace fuzz

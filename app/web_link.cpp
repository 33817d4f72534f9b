#include "app/web_link.hpp"

#include <glib.h>

#include <initializer_list>

#include "runtime/diagnostics.hpp"

namespace app {
namespace {
bool hasScheme(const std::string& url, std::initializer_list<const char*> schemes) {
  // Not g_uri_peek_scheme: it interns every scheme it sees, for good.
  char* scheme = g_uri_parse_scheme(url.c_str());
  bool found = false;
  for (const char* s : schemes) found = found || (scheme && g_ascii_strcasecmp(scheme, s) == 0);
  g_free(scheme);
  return found;
}
}  // namespace

bool isWebLink(const std::string& url) { return hasScheme(url, {"http", "https"}); }

bool loadsWithResponse(const std::string& url) { return hasScheme(url, {"http", "https", "data", "blob"}); }

std::string printableLocation(const std::string& url) {
  constexpr std::size_t kMaxShown = 200;
  // A line break has no place in a location: it is shown, not read as a space.
  std::string shown = url.substr(0, kMaxShown + 1);
  for (char& c : shown)
    if (c == '\n' || c == '\r' || c == '\t') c = '?';
  return rt::oneLine(shown, kMaxShown);
}

}  // namespace app

#include "web_link.hpp"

#include <glib.h>

namespace app {

bool isWebLink(const std::string& url) {
  // Not g_uri_peek_scheme: it interns every scheme it sees, for good.
  char* scheme = g_uri_parse_scheme(url.c_str());
  bool web = scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0);
  g_free(scheme);
  return web;
}

std::string printableLocation(const std::string& url) {
  constexpr std::size_t kMaxShown = 200;
  std::string out;
  for (char c : url.substr(0, kMaxShown)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (url.size() > kMaxShown) out += "...";
  return out;
}

}  // namespace app

/*
 * Reduces text to a single printable line and picks the sink that receives it.
 */
#include "runtime/diagnostics.hpp"

#include <cstdio>

#include "runtime/services.hpp"

namespace rt {

std::string oneLine(std::string_view text, std::size_t maxChars) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  std::string out;
  // The cut comes after trimming, so trailing blanks neither use up the limit nor cause dots: "ab"
  // plus a newline with a limit of 2 gives "ab".
  const std::string_view shown = text.substr(0, maxChars);
  out.reserve(shown.size() + 3);
  for (const char c : shown) {
    // Where char is signed, bytes from 0x80 up, as in UTF-8, would compare below 0x20 and turn
    // into '?'.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n' || c == '\r' || c == '\t') out += ' ';
    else out += u < 0x20 || u == 0x7f ? '?' : c;
  }
  if (text.size() > shown.size()) out += "...";
  return out;
}

void StderrDiagnostics::write(const std::string& line) {
  // One write per line, so lines from two threads never mix.
  const std::string whole = line + "\n";
  std::fwrite(whole.data(), 1, whole.size(), stderr);
}

std::string RecordedDiagnostics::text() const {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

DiagnosticSink& diagnostics() {
  if (Services* services = Services::running()) return services->diagnostics();
  static StderrDiagnostics stderrSink;
  return stderrSink;
}

}  // namespace rt

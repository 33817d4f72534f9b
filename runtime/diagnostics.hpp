#pragma once
// The program's lines on stderr: what went wrong and how the program goes
// on. Every line goes through a sink, so a test reads what the program said
// from a recording sink instead of capturing the process's stderr. A line
// is always one line: whatever text it quotes (a file name, a library's
// message, a page's location) cannot break it or hide a terminal's
// control sequence in it.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// `text` on one line: trailing spaces and line breaks go, other line breaks
// and tabs become spaces, every other control character '?'; cut after
// `maxChars` characters (then "..." says so).
std::string oneLine(std::string_view text, std::size_t maxChars = std::string_view::npos);

class DiagnosticSink {
 public:
  virtual ~DiagnosticSink() = default;
  // Says `text` as one line (see oneLine).
  void say(std::string_view text) { write(oneLine(text)); }

 protected:
  virtual void write(const std::string& line) = 0;
};

// Each line on the process's stderr, whole.
class StderrDiagnostics : public DiagnosticSink {
 protected:
  void write(const std::string& line) override;
};

// Keeps every line (tests).
class RecordedDiagnostics : public DiagnosticSink {
 public:
  std::vector<std::string> lines;
  // Every line so far, each ending in a newline, as stderr would show them.
  std::string text() const;
  void clear() { lines.clear(); }

 protected:
  void write(const std::string& line) override { lines.push_back(line); }
};

// Where a line goes now: the running player's sink (see services.hpp), or
// stderr when no player runs on this thread (loading a movie, start-up).
DiagnosticSink& diagnostics();

}  // namespace rt

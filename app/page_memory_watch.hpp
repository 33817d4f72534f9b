#pragma once
// How the page's process watches its own memory (page_process_guard.cpp).
// WebKit checks a web process's memory on that process's main thread, which
// a page's script holds for as long as it runs: a script that allocates in
// one long loop is never looked at until it stops. The watch runs on a
// thread of its own. It ends the process once its resident memory passes
// the limit by a quarter, and looks again before a page filling fresh
// memory as fast as a machine can could pass half again the limit: rarely
// while the process is small, often as it nears the line.
#include <algorithm>
#include <chrono>
#include <cstdint>

namespace app {

// Fresh memory one thread fills at most, page faults included, with room
// to spare (a fast desktop manages about half of it).
inline constexpr double kFastestFillMBPerSecond = 8192;
// However small the process, it is looked at this often.
inline constexpr std::chrono::milliseconds kLatestMemoryLook{250};

struct PageMemoryLook {
  bool end = false;                 // past the line: the process ends now
  std::chrono::milliseconds next{};  // otherwise, when to look again
};

constexpr double pageMemoryLineMB(std::uint64_t limitMB) { return double(limitMB) * 1.25; }
constexpr double pageMemoryCeilingMB(std::uint64_t limitMB) { return double(limitMB) * 1.5; }

constexpr PageMemoryLook lookAtPageMemory(std::uint64_t residentMB, std::uint64_t limitMB) {
  if (double(residentMB) > pageMemoryLineMB(limitMB)) return {true, {}};
  const double seconds = (pageMemoryCeilingMB(limitMB) - double(residentMB)) / kFastestFillMBPerSecond;
  return {false, std::min(std::chrono::milliseconds(std::int64_t(seconds * 1000)), kLatestMemoryLook)};
}

}  // namespace app

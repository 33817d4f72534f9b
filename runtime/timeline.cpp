/*
 * Replays all frames' actions in order over one running map of depths and copies it after each
 * frame, so states are ordered by depth and point into the caller's frames, which must outlive
 * them.
 */
#include "runtime/timeline.hpp"

#include <algorithm>
#include <map>

namespace rt {

std::vector<FrameState> computeFrameStates(const std::vector<FrameDef>& frames) {
  std::vector<FrameState> states;
  std::map<int, DepthState> current;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    for (const auto& a : frames[f].actions) {
      // Frame number above, depth below: depth 5 on frame 2 gives 0x200000005.
      std::uint64_t id = (std::uint64_t(f + 1) << 32) | std::uint32_t(a.depth);
      switch (a.kind) {
        case FrameAction::Kind::Remove: current.erase(a.depth); break;
        case FrameAction::Kind::Place: current[a.depth] = {a.depth, id, &a, a.transform}; break;
        case FrameAction::Kind::Replace: {
          auto it = current.find(a.depth);
          Transform t = it != current.end() ? it->second.transform : Transform{};
          current[a.depth] = {a.depth, id, &a, t};
          break;
        }
      }
    }
    FrameState s;
    for (auto& [d, st] : current) s.push_back(st);
    states.push_back(std::move(s));
  }
  return states;
}

}  // namespace rt

#pragma once
// A symbol's timeline as data: numbered frames (from 1), some labelled, each
// removing, placing or replacing objects at depths. From it we precompute
// what every frame shows, so a goto in either direction is a diff between
// two frame states.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/geometry.hpp"

namespace rt {

struct FrameAction {
  enum class Kind { Remove, Place, Replace };
  Kind kind = Kind::Place;
  int depth = 0;
  std::string character;  // library id (Place, Replace)
  std::string name;       // instance name (Place)
  Transform transform;    // position and scale (Place; Replace keeps the old one)

  static FrameAction remove(int depth) { return {Kind::Remove, depth, {}, {}, {}}; }
  static FrameAction place(int depth, std::string character, Transform t = {}, std::string name = {}) {
    return {Kind::Place, depth, std::move(character), std::move(name), t};
  }
  static FrameAction replace(int depth, std::string character) { return {Kind::Replace, depth, std::move(character), {}, {}}; }
};

struct FrameDef {
  std::string label;  // empty: none
  std::vector<FrameAction> actions;
};

// What one depth holds on a given frame. `placement` names the action that
// created the instance: equal placements mean the same instance, kept
// across frames.
struct DepthState {
  int depth;
  std::uint64_t placement;
  const FrameAction* action;
  Transform transform;
};

using FrameState = std::vector<DepthState>;  // ordered by depth

// Computes every frame's state from the frame list.
std::vector<FrameState> computeFrameStates(const std::vector<FrameDef>& frames);

}  // namespace rt

#pragma once
// The player: loads a movie (library + classes), creates the root timeline
// object and plays it on the event loop. It owns the platform's services
// (services.hpp: clock and loop, stores, sound, web views, browser, random
// numbers, diagnostics) and makes them the running ones for as long as it
// lives.
//
// One frame tick, in order:
//   1. every playing clip on the stage advances one frame, in display
//      order (parents before their children); entering a frame removes and
//      places objects and binds names (see movie_clip.hpp);
//   2. the frame scripts queued by step 1 run, each clip's own before those
//      of the clips it placed;
//   3. the pointer looks again at what lies under it.
// Timers, input and web view news run between ticks, in due order.
//
// Tick k falls at start + k / frame rate. A tick changes nothing while no
// clip on the stage plays and the pointer rests over what it last saw (no
// frame script can wait: each runs in the tick that enters its frame). Such
// a tick is a lazy task, so a real loop sleeps until input, a timer or a
// web view's news, and the ticks it slept past are skipped, not replayed:
// ticking goes on from the first grid point at or after the task that
// woke it. On the virtual clock every tick still runs at its time.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/class_registry.hpp"
#include "runtime/clock.hpp"
#include "runtime/diagnostics.hpp"
#include "runtime/event_loop.hpp"
#include "runtime/library.hpp"
#include "runtime/movie_clip.hpp"
#include "runtime/navigate.hpp"
#include "runtime/pointer_input.hpp"
#include "runtime/random_source.hpp"
#include "runtime/services.hpp"
#include "runtime/stage.hpp"
#include "runtime/stage_web_view.hpp"
#include "runtime/store_backend.hpp"

namespace rt {

// The movie, and the platform's pieces (see ServicesConfig).
struct PlayerConfig : ServicesConfig {
  std::shared_ptr<const Library> library;
  std::shared_ptr<const ClassRegistry> classes;
};

class Player {
 public:
  explicit Player(PlayerConfig config);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Creates the root timeline object, enters its frame 1 and starts the
  // frame ticks.
  void start();

  Stage& stage() { return *stage_; }
  // Everything the platform provides, for what the player makes.
  Services& services() { return *services_; }
  EventLoop& loop() { return services_->loop(); }
  Clock& clock() { return services_->clock(); }
  MovieClip* root() { return root_.get(); }
  std::uint64_t frameTicks() const { return ticks_; }
  PointerInput& pointer() { return pointer_; }
  const Library& library() const { return *config_.library; }
  const ClassRegistry& classes() const { return *config_.classes; }

  // One frame tick, now (normally scheduled by the player itself).
  void frameTick();
  // Whether the next frame tick would change anything.
  bool frameTickWanted();

 private:
  void scheduleTick();
  Micros tickTime(std::uint64_t k) const;

  PlayerConfig config_;
  std::shared_ptr<Services> services_;
  Services::Scope running_;  // before the stage: everything from here on is ours
  std::shared_ptr<Stage> stage_;
  PointerInput pointer_;
  std::shared_ptr<MovieClip> root_;
  std::uint64_t ticks_ = 0;
  Micros startTime_ = 0;
};

}  // namespace rt

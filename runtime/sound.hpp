#pragma once
// A sound that scripts play. Constructed without data, it is the embedded
// sound that the movie binds to its (derived) class, found through the
// running player's audio engine (see services.hpp) at the first play() or
// length(). Each play() starts a
// new, independent playback of the whole sound; nothing stops it.
#include <memory>
#include <string>

#include "runtime/event_dispatcher.hpp"
#include "runtime/pcm.hpp"
#include "runtime/value.hpp"

namespace rt {

class AudioEngine;

// What play() gives back. Playback needs no handle, so this only says
// whether a voice started.
struct SoundChannelToken {
  bool started = false;
  explicit operator bool() const { return started; }
};

class Sound : public EventDispatcher {
 public:
  Sound() = default;
  explicit Sound(std::shared_ptr<const Pcm> pcm) : pcm_(std::move(pcm)), resolved_(true) {}
  std::string className() const override { return "Sound"; }

  // Plays the whole sound once from its start. Other start times, loops and
  // sound transforms are not supported (said once on stderr). With no
  // player running nothing plays.
  SoundChannelToken play(double startTime = 0, int loops = 0, const Value& transform = Value::null());
  // In milliseconds; 0 when there is no sound.
  double length();

 private:
  const std::shared_ptr<const Pcm>& data(AudioEngine& engine);

  std::shared_ptr<const Pcm> pcm_;
  bool resolved_ = false;
};

}  // namespace rt

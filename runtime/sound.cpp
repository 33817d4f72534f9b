/*
 * Plays a sound or tells its length, with samples that data() asks of the running player's audio
 * engine at most once, by dynamic class.
 */
#include "runtime/sound.hpp"

#include <atomic>
#include <typeindex>

#include "runtime/audio_engine.hpp"
#include "runtime/services.hpp"
#include "runtime/diagnostics.hpp"

namespace rt {

const std::shared_ptr<const Pcm>& Sound::data(AudioEngine& engine) {
  // Looked up late: in the constructor the dynamic type is still Sound.
  if (!resolved_) {
    pcm_ = engine.boundSound(typeid(*this));
    // Set even when the engine gave null, so a class with no bound sound is not looked up again.
    resolved_ = true;
  }
  return pcm_;
}

SoundChannelToken Sound::play(double startTime, int loops, const Value& transform) {
  if (startTime != 0 || loops != 0 || !(transform.isNull() || transform.isUndefined())) {
    static std::atomic<bool> told{false};
    // exchange() returns the old value, so one call in the whole process says it.
    if (!told.exchange(true))
      diagnostics().say(
          "Sound.play: start times, loops and sound transforms are not supported; playing the whole sound once");
  }
  Services* services = Services::running();
  if (!services) return {};
  AudioEngine& engine = services->audio();
  const std::shared_ptr<const Pcm>& pcm = data(engine);
  if (!pcm) return {};
  engine.play(pcm, boundClassName(typeid(*this)));
  return {true};
}

double Sound::length() {
  Services* services = Services::running();
  // Leaves resolved_ as it was, so a later call under a player can still find the sound.
  if (!services) return 0;
  const std::shared_ptr<const Pcm>& pcm = data(services->audio());
  return pcm ? pcm->durationMs() : 0;
}

}  // namespace rt

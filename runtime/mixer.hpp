#pragma once
// Sums the voices that are playing into one stereo stream. Scripts start
// voices on the event loop; the audio device pulls mixed sound from its own
// thread. A voice plays its sound once from the first sample and is dropped
// when it ends; nothing else stops it.
//
// The mixer's clock is the sound it has mixed: while nobody pulls, voices
// wait and no time passes for them. At most kMaxWaitingVoices wait; a voice
// started beyond that drops the one that has waited longest, so a mixer
// that nobody pulls (no sound device) does not keep every voice ever
// started.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/pcm.hpp"

namespace rt {

class Mixer {
 public:
  // Room for this many voices at once is reserved up front so that mix()
  // never allocates; voices started beyond it wait until others end.
  explicit Mixer(std::size_t maxVoices = 32);
  static constexpr std::size_t kMaxWaitingVoices = 1024;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Adds a voice, heard from the start of the next mix() call. Any thread.
  void start(std::shared_ptr<const Pcm> pcm);

  // Writes `frames` stereo frames (2 * frames samples) to `out`: the sum of
  // all voices, saturated to 16 bits; silence when none plays. Called by one
  // thread at a time, the one that plays the sound out.
  void mix(std::int16_t* out, std::size_t frames);

  // Voices started that have not ended yet, waiting ones included.
  std::size_t activeVoices() const;

 private:
  struct Voice {
    std::shared_ptr<const Pcm> pcm;
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0;
    std::size_t position = 0;  // in frames
  };

  void takeStartedVoices();

  mutable std::mutex startedMutex_;
  std::vector<Voice> started_;  // guarded by startedMutex_
  std::vector<Voice> playing_;  // touched only by mix()
  std::atomic<std::size_t> playingCount_{0};
};

}  // namespace rt

#pragma once
// Sinks without a device: one that discards the sound, for headless runs,
// and one that records what was played, for tests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/audio_sink.hpp"

namespace rt {

class NullSink : public AudioSink {
 public:
  void voiceStarted(const std::string&, std::uint64_t, const std::shared_ptr<const Pcm>&) override {}
};

class CaptureSink : public AudioSink {
 public:
  struct Start {
    std::string label;
    std::uint64_t tick = 0;
    std::shared_ptr<const Pcm> pcm;
  };

  void voiceStarted(const std::string& label, std::uint64_t tick, const std::shared_ptr<const Pcm>& pcm) override;

  const std::vector<Start>& starts() const { return starts_; }
  void clear() { starts_.clear(); }

  // What would have been heard: `totalFrames` stereo frames, each recorded
  // voice starting at its tick * framesPerTick (rounded to the nearest
  // frame), summed by the Mixer as a device would hear it. At 24 frame
  // ticks a second, framesPerTick is 44100 / 24.
  std::vector<std::int16_t> render(double framesPerTick, std::size_t totalFrames) const;

 private:
  std::vector<Start> starts_;
};

}  // namespace rt

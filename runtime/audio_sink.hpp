#pragma once
// Where mixed sound leaves the program. The audio engine adds every voice
// to its Mixer and then tells the current sink. A device sink is built with
// a reference to that Mixer and pulls mix() from its audio callback (the
// engine destroys its sink before its Mixer); other sinks record or ignore.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/pcm.hpp"

namespace rt {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // A voice named `label` has started at frame tick `tick`; it is already
  // in the mixer. Called on the event loop.
  virtual void voiceStarted(const std::string& label, std::uint64_t tick, const std::shared_ptr<const Pcm>& pcm) = 0;
};

}  // namespace rt

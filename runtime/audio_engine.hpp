#pragma once
// The program's sound service: decodes embedded sounds once, finds the
// sound bound to a Sound class, starts voices in its Mixer and tells the
// AudioSink it was given. Each player has one, among its services; Sound objects
// play through the running player's (see services.hpp).
// Everything here except the Mixer runs on the event loop.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <utility>

#include "runtime/audio_sink.hpp"
#include "runtime/mixer.hpp"
#include "runtime/pcm.hpp"

namespace rt {

class AudioEngine {
 public:
  using BindingLookup = std::function<std::span<const std::uint8_t>(std::type_index)>;

  AudioEngine();  // with a NullSink
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  Mixer& mixer() { return mixer_; }
  // Null puts back a NullSink.
  void setSink(std::unique_ptr<AudioSink> sink);
  AudioSink& sink() { return *sink_; }

  // The frame tick that voices started now are stamped with (0 without).
  void setFrameTickSource(std::function<std::uint64_t()> source);
  std::uint64_t frameTick() const;

  // Decodes each asset once, keyed by where its bytes are. Undecodable data
  // gives null and one line on stderr.
  std::shared_ptr<const Pcm> decodeCached(std::span<const std::uint8_t> mp3);

  // Maps a Sound class to the embedded MP3 data that the movie binds to it
  // (empty when none).
  void setBindingLookup(BindingLookup lookup);
  // The decoded sound bound to a class, or null with one line on stderr per
  // class when there is none or it cannot be decoded.
  std::shared_ptr<const Pcm> boundSound(std::type_index type);

  // Starts a voice and tells the sink.
  void play(std::shared_ptr<const Pcm> pcm, std::string label);

 private:
  Mixer mixer_;
  std::unique_ptr<AudioSink> sink_;  // after mixer_: a device sink goes first
  std::function<std::uint64_t()> tickSource_;
  BindingLookup bindingLookup_;
  std::map<std::pair<const std::uint8_t*, std::size_t>, std::shared_ptr<const Pcm>> decoded_;
  std::map<std::type_index, std::shared_ptr<const Pcm>> bound_;
};

// A class's name as the movie binds it: unqualified ("Sound", not "rt::Sound").
std::string boundClassName(std::type_index type);

}  // namespace rt

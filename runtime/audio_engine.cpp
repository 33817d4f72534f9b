/*
 * Turns embedded MP3 bytes into running voices. A class goes from boundSound through the binding
 * function to decodeCached, and play hands the samples to the mixer, then to the sink. Two maps
 * remember results, nulls included, so a failure is not decoded or reported again on the next
 * request. The constructor and setSink keep the sink non-null, which lets play use it unchecked.
 */
#include "runtime/audio_engine.hpp"

#include <cxxabi.h>

#include <cstdlib>

#include "runtime/audio_sinks.hpp"
#include "runtime/mp3_decoder.hpp"
#include "runtime/diagnostics.hpp"

namespace rt {

AudioEngine::AudioEngine() : sink_(std::make_unique<NullSink>()) {}

AudioEngine::~AudioEngine() { sink_.reset(); }

void AudioEngine::setSink(std::unique_ptr<AudioSink> sink) {
  sink_ = sink ? std::move(sink) : std::make_unique<NullSink>();
}

void AudioEngine::setFrameTickSource(std::function<std::uint64_t()> source) { tickSource_ = std::move(source); }

std::uint64_t AudioEngine::frameTick() const { return tickSource_ ? tickSource_() : 0; }

std::shared_ptr<const Pcm> AudioEngine::decodeCached(std::span<const std::uint8_t> mp3) {
  // The key is address and length, not content, so the bytes must stay in place and unchanged
  // while the engine lives.
  const auto key = std::make_pair(mp3.data(), mp3.size());
  if (auto it = decoded_.find(key); it != decoded_.end()) return it->second;
  Mp3Decoding d = decodeMp3(mp3);
  if (!d.pcm) diagnostics().say("audio: cannot decode a sound of " + std::to_string(mp3.size()) + " bytes: " + d.error);
  decoded_.emplace(key, d.pcm);
  return d.pcm;
}

void AudioEngine::setBindingLookup(BindingLookup lookup) {
  bindingLookup_ = std::move(lookup);
  // Answers from the old lookup, nulls included, would otherwise outlive it; decoded_ stays
  // because it depends only on the bytes.
  bound_.clear();
}

std::shared_ptr<const Pcm> AudioEngine::boundSound(std::type_index type) {
  if (auto it = bound_.find(type); it != bound_.end()) return it->second;
  const std::span<const std::uint8_t> bytes = bindingLookup_ ? bindingLookup_(type) : std::span<const std::uint8_t>{};
  std::shared_ptr<const Pcm> pcm;
  if (bytes.empty())
    diagnostics().say("audio: no sound is bound to class " + boundClassName(type) + "; it plays nothing");
  else
    pcm = decodeCached(bytes);
  bound_.emplace(type, pcm);
  return pcm;
}

void AudioEngine::play(std::shared_ptr<const Pcm> pcm, std::string label) {
  if (!pcm) return;
  mixer_.start(pcm);
  sink_->voiceStarted(label, frameTick(), pcm);
}

std::string boundClassName(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // A failed demangle returns null, which free accepts; name already holds its own copy.
  std::free(demangled);
  // Template names stay qualified, since the last "::" may lie inside the brackets: cutting
  // "a::B<c::D>" there would leave "D>".
  if (name.find('<') == std::string::npos) {
    if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  }
  return name;
}

}  // namespace rt

/*
 * Passes voices from the threads that start them to the thread that pulls sound, and sums them
 * there. start() appends to started_ under the lock; each mix() first moves waiting voices into
 * playing_ as far as there is room, then adds them up chunk by chunk and drops the ended ones. The
 * lock covers the hand-over but not the summing. playingCount_ lets activeVoices() report on
 * playing_ without touching that vector.
 */
#include "runtime/mixer.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace rt {
namespace {

// Frames summed per pass: the 32-bit sums fit on the stack.
constexpr std::size_t kChunkFrames = 256;

std::int16_t saturate(std::int32_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, std::numeric_limits<std::int16_t>::min(),
                                                            std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

Mixer::Mixer(std::size_t maxVoices) {
  // With no room at all, waiting voices could never move into playing_.
  maxVoices = std::max<std::size_t>(maxVoices, 1);
  started_.reserve(maxVoices);
  playing_.reserve(maxVoices);
}

void Mixer::start(std::shared_ptr<const Pcm> pcm) {
  if (!pcm) return;
  Voice v;
  // Pointer and length are read before the move below empties pcm; the voice's own reference then
  // keeps the samples alive.
  v.samples = pcm->samples.data();
  v.frames = pcm->frames();
  v.pcm = std::move(pcm);
  std::lock_guard lock(startedMutex_);
  if (started_.size() >= kMaxWaitingVoices) started_.erase(started_.begin());
  started_.push_back(std::move(v));
}

void Mixer::takeStartedVoices() {
  std::lock_guard lock(startedMutex_);
  // The reserved capacity is the voice limit. With room for 32, 30 playing and 5 waiting, the two
  // oldest move and three stay.
  const std::size_t room = playing_.capacity() - playing_.size();
  const std::size_t n = std::min(room, started_.size());
  if (n == 0) return;
  std::move(started_.begin(), started_.begin() + static_cast<std::ptrdiff_t>(n), std::back_inserter(playing_));
  started_.erase(started_.begin(), started_.begin() + static_cast<std::ptrdiff_t>(n));
  // Counted while the lock is held, so activeVoices() never misses a voice
  // on its way from one list to the other.
  playingCount_.store(playing_.size(), std::memory_order_relaxed);
}

void Mixer::mix(std::int16_t* out, std::size_t frames) {
  takeStartedVoices();

  std::array<std::int32_t, kChunkFrames * Pcm::kChannels> sum;
  for (std::size_t done = 0; done < frames;) {
    const std::size_t n = std::min(kChunkFrames, frames - done);
    const std::size_t samples = n * Pcm::kChannels;
    std::fill_n(sum.begin(), samples, 0);
    for (Voice& v : playing_) {
      // A voice with 100 frames left adds 100 to a 256-frame chunk and nothing to later ones.
      const std::size_t take = std::min(n, v.frames - v.position);
      const std::int16_t* src = v.samples + v.position * Pcm::kChannels;
      for (std::size_t i = 0; i < take * Pcm::kChannels; ++i) sum[i] += src[i];
      v.position += take;
    }
    std::int16_t* dst = out + done * Pcm::kChannels;
    // Clipping waits until all voices are summed, so 30000 + 30000 - 30000 gives 30000, while
    // 40000 becomes 32767.
    for (std::size_t i = 0; i < samples; ++i) dst[i] = saturate(sum[i]);
    done += n;
  }

  std::erase_if(playing_, [](const Voice& v) { return v.position >= v.frames; });
  playingCount_.store(playing_.size(), std::memory_order_relaxed);
}

std::size_t Mixer::activeVoices() const {
  std::lock_guard lock(startedMutex_);
  return started_.size() + playingCount_.load(std::memory_order_relaxed);
}

}  // namespace rt

/*
 * Records voice starts and later replays them offline through a fresh Mixer, run in stretches from
 * one start to the next.
 */
#include "runtime/audio_sinks.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/mixer.hpp"

namespace rt {

void CaptureSink::voiceStarted(const std::string& label, std::uint64_t tick, const std::shared_ptr<const Pcm>& pcm) {
  starts_.push_back({label, tick, pcm});
}

std::vector<std::int16_t> CaptureSink::render(double framesPerTick, std::size_t totalFrames) const {
  struct Entry {
    std::size_t frame;
    const Start* start;
  };
  std::vector<Entry> entries;
  entries.reserve(starts_.size());
  for (const Start& s : starts_) {
    const double at = std::round(static_cast<double>(s.tick) * framesPerTick);
    // Starts at or beyond totalFrames are dropped. With 1837.5 frames per tick, tick 1 rounds to
    // frame 1838.
    if (at >= 0 && at < static_cast<double>(totalFrames)) entries.push_back({static_cast<std::size_t>(at), &s});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.frame < b.frame; });

  std::vector<std::int16_t> out(totalFrames * Pcm::kChannels);
  Mixer mixer(std::max<std::size_t>(entries.size(), 1));
  std::size_t done = 0;
  for (const Entry& e : entries) {
    // Mixing up to the start frame before adding the voice makes it begin exactly there; two
    // starts on one frame give a stretch of zero frames.
    mixer.mix(out.data() + done * Pcm::kChannels, e.frame - done);
    done = e.frame;
    mixer.start(e.start->pcm);
  }
  mixer.mix(out.data() + done * Pcm::kChannels, totalFrames - done);
  return out;
}

}  // namespace rt

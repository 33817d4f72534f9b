// With no sound device nobody pulls the mixer: a long game must not keep
// every voice it ever started (found by the long-play soak).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/mixer.hpp"

namespace {

std::shared_ptr<const rt::Pcm> constant(std::int16_t value, std::size_t frames) {
  auto pcm = std::make_shared<rt::Pcm>();
  pcm->samples.assign(frames * rt::Pcm::kChannels, value);
  return pcm;
}

TEST(SoundWithoutDevice, AnUnpulledMixerKeepsOnlyTheLatestWaitingVoices) {
  rt::Mixer mixer(4);
  const auto old = constant(1000, 10), late = constant(1, 10);
  for (std::size_t i = 0; i < 5 * rt::Mixer::kMaxWaitingVoices; ++i) mixer.start(old);
  for (std::size_t i = 0; i < rt::Mixer::kMaxWaitingVoices; ++i) mixer.start(late);
  EXPECT_EQ(mixer.activeVoices(), rt::Mixer::kMaxWaitingVoices);

  // A device that starts pulling now hears the latest voices, four at a time.
  std::vector<std::int16_t> out(10 * rt::Pcm::kChannels);
  mixer.mix(out.data(), 10);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(mixer.activeVoices(), rt::Mixer::kMaxWaitingVoices - 4);
}

}  // namespace

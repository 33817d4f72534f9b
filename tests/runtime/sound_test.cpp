/*
 * Follows a sound from MP3 bytes to mixed stereo samples with no audio device. The decoder and the
 * mixer are tested on their own, the mixer against sums worked out frame by frame. The last two
 * tests build the services with a virtual clock and hand the engine a sink that records each
 * start. That sink must be set before the first `play`, and a `Sound` reaches the engine only
 * while a `Services::Scope` is open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runtime/audio_engine.hpp"
#include "runtime/audio_sinks.hpp"
#include "runtime/mixer.hpp"
#include "runtime/mp3_decoder.hpp"
#include "runtime/services.hpp"
#include "runtime/sound.hpp"

namespace {

using rt::Pcm;

// An MPEG-1 Layer III frame decodes to 1152 samples per channel, so a fixture of three gives 3456.
constexpr std::size_t kFrameSamples = 1152;
constexpr std::size_t kFixtureMp3Frames = 3;

// A missing file gives an empty vector, not an error, so a test should check for that before
// decoding. Stream buffer iterators keep every byte, where formatted reading would skip
// whitespace.
std::vector<std::uint8_t> readFixture(const char* name = "sine_3frames.mp3") {
  std::ifstream in(std::string(DORV_SOURCE_DIR "/tests/runtime/fixtures/") + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Three letters and 125 zeros make 128 bytes, the fixed size of an ID3v1 tag at the end of a file.
// Stopping at `tag + 3` leaves out the literal's closing zero.
std::vector<std::uint8_t> withId3v1Tag(std::vector<std::uint8_t> mp3) {
  const char tag[] = "TAG";
  mp3.insert(mp3.end(), tag, tag + 3);
  mp3.resize(mp3.size() + 125, 0);
  return mp3;
}

// The same value in both channels, so any output sample shows which voices are in it.
std::shared_ptr<const Pcm> constant(std::int16_t value, std::size_t frames) {
  auto pcm = std::make_shared<Pcm>();
  pcm->samples.assign(frames * Pcm::kChannels, value);
  return pcm;
}

// Every decoded sample stays, whatever gapless data the file carries, and
// a trailing tag changes nothing.
TEST(Mp3Decoder, KeepsEveryFrameAndIgnoresATrailingTag) {
  for (const char* file : {"sine_3frames.mp3", "sine_3frames_info.mp3"}) {
    const std::vector<std::uint8_t> mp3 = readFixture(file);
    ASSERT_FALSE(mp3.empty()) << file;
    const rt::Mp3Decoding plain = rt::decodeMp3(mp3);
    ASSERT_TRUE(plain.pcm) << file << ": " << plain.error;
    EXPECT_EQ(plain.pcm->frames(), kFixtureMp3Frames * kFrameSamples) << file;
    const auto peak = std::ranges::max(plain.pcm->samples, {}, [](std::int16_t s) { return std::abs(int{s}); });
    // The projection only ranks the samples; `max` returns the sample itself, which may be
    // negative, hence the second `abs`. Working in int keeps -32768 from overflowing.
    EXPECT_GT(std::abs(int{peak}), 8000) << file;  // the sine itself, not silence

    const rt::Mp3Decoding tagged = rt::decodeMp3(withId3v1Tag(mp3));
    ASSERT_TRUE(tagged.pcm) << file << ": " << tagged.error;
    EXPECT_EQ(tagged.pcm->samples, plain.pcm->samples) << file;
  }
}

TEST(Mp3Decoder, RejectsWhatIsNotMp3) {
  const std::vector<std::uint8_t> mp3 = readFixture();
  std::vector<std::uint8_t> noise(4096);
  // A fixed seed gives the same bytes on every run.
  std::mt19937 random(7);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  std::vector<std::uint8_t> tagOnly(128, 0);
  tagOnly[0] = 'T', tagOnly[1] = 'A', tagOnly[2] = 'G';
  const std::string text = "this is not a sound at all";
  std::vector<std::uint8_t> syncRun(2000, 0xff);  // frame sync bits everywhere

  // Each input must give no samples and an error text. The last two begin like a real file, so a
  // valid start without a whole frame is not enough.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"random bytes", noise},
      {"text", {text.begin(), text.end()}},
      {"only an ID3v1 tag", tagOnly},
      {"sync bits only", syncRun},
      {"header only", {mp3.begin(), mp3.begin() + 4}},
      {"first frame cut short", {mp3.begin(), mp3.begin() + 400}},
  };
  for (const auto& c : cases) {
    const rt::Mp3Decoding d = rt::decodeMp3(c.bytes);
    EXPECT_FALSE(d.pcm) << c.name;
    EXPECT_FALSE(d.error.empty()) << c.name;
  }
}

// Voices of constant value; the output must be their clamped sum wherever
// they overlap, however mix() is called.
TEST(Mixer, SumsVoicesWithSaturationUntilEachEnds) {
  struct ConstantVoice {
    std::int16_t value;
    std::size_t frames;
  };
  // In the fourth case the sum is 30000. Clamping after each voice would give 32767 - 30000 = 2767
  // instead.
  const struct {
    const char* name;
    std::vector<ConstantVoice> voices;
  } cases[] = {
      {"overlap adds", {{1000, 4}, {2000, 2}}},
      {"loud voices clip at the top", {{30000, 3}, {30000, 5}}},
      {"loud voices clip at the bottom", {{-30000, 3}, {-20000, 3}}},
      {"clipping applies to the whole sum", {{30000, 3}, {30000, 3}, {-30000, 3}}},
      {"voices longer than a pass", {{100, 700}, {-50, 300}, {7, 1000}}},
  };
  // The calls start at frames 0, 1, 8 and 508, so voices begin, run across and end inside calls.
  // 1208 is more than the longest voice, 1000, so the tail must be silence.
  const std::size_t callSizes[] = {1, 7, 500, 700};  // 1208 frames in all
  for (const auto& c : cases) {
    rt::Mixer mixer;
    for (const ConstantVoice& v : c.voices) mixer.start(constant(v.value, v.frames));
    EXPECT_EQ(mixer.activeVoices(), c.voices.size()) << c.name;

    std::vector<std::int16_t> out;
    for (std::size_t n : callSizes) {
      // Filled with a value no case produces, which shows that `mix` overwrites the buffer, also
      // where no voice is left.
      std::vector<std::int16_t> part(n * Pcm::kChannels, 12345);
      mixer.mix(part.data(), n);
      out.insert(out.end(), part.begin(), part.end());
    }
    // Samples are interleaved, left then right, hence the halves and the index times two.
    for (std::size_t frame = 0; frame < out.size() / 2; ++frame) {
      int sum = 0;
      for (const ConstantVoice& v : c.voices) sum += frame < v.frames ? v.value : 0;
      const int expected = std::clamp(sum, -32768, 32767);
      ASSERT_EQ(out[frame * 2], expected) << c.name << ", frame " << frame;
      ASSERT_EQ(out[frame * 2 + 1], expected) << c.name << ", frame " << frame;
    }
    EXPECT_EQ(mixer.activeVoices(), 0u) << c.name;
  }
}

TEST(Mixer, AVoiceEndsAfterItsLastFrame) {
  rt::Mixer mixer;
  mixer.start(constant(500, 10));
  std::vector<std::int16_t> out(20 * Pcm::kChannels);
  // Nine of ten frames leave the voice active. The tenth ends it in that same call, not in the
  // next one.
  mixer.mix(out.data(), 9);
  EXPECT_EQ(mixer.activeVoices(), 1u);
  mixer.mix(out.data(), 1);
  EXPECT_EQ(out[0], 500);
  EXPECT_EQ(mixer.activeVoices(), 0u);
}

TEST(Mixer, VoicesStartedFromAnotherThreadAllPlayToTheEnd) {
  rt::Mixer mixer(4);  // most voices have to wait for room
  std::atomic<bool> stop{false};
  // Needs no atomic: the device thread alone adds to it until `join`, and this thread only
  // afterwards.
  long long heard = 0;
  std::thread device([&] {
    std::vector<std::int16_t> out(64 * Pcm::kChannels);
    while (!stop) {
      mixer.mix(out.data(), 64);
      for (std::int16_t s : out) heard += s;
    }
  });
  const int voices = 500, frames = 100;
  for (int i = 0; i < voices; ++i) mixer.start(constant(1, frames));
  // Set only after the last start, since voices waiting for room depend on the device thread to go
  // on mixing.
  stop = true;
  device.join();
  std::vector<std::int16_t> out(1000 * Pcm::kChannels);
  // The bound on passes makes a voice that never ends a failed test, not a hang.
  for (int i = 0; i < 1000 && mixer.activeVoices() > 0; ++i) {
    mixer.mix(out.data(), 1000);
    for (std::int16_t s : out) heard += s;
  }
  EXPECT_EQ(mixer.activeVoices(), 0u);
  // 500 voices of 100 frames in two channels, each sample 1, make 100000. A voice dropped or
  // played twice would change the sum.
  EXPECT_EQ(heard, 1LL * voices * frames * Pcm::kChannels);  // each voice whole, once
}

TEST(CaptureSink, RecordsStartsAndRendersThemAtTheirTicks) {
  // The services a player would run with, without the player.
  rt::VirtualClock clock;
  rt::ServicesConfig config;
  config.clock = &clock;
  auto services = std::make_shared<rt::Services>(config);
  rt::AudioEngine& engine = services->audio();
  auto capture = std::make_unique<rt::CaptureSink>();
  // Taken before the pointer is moved. The engine owns the sink from then on, so the reference
  // holds only while the engine keeps it.
  rt::CaptureSink& sink = *capture;
  engine.setSink(std::move(capture));
  std::uint64_t tick = 0;
  // Captured by reference, so assigning `tick` below changes the tick the next start is recorded
  // with.
  engine.setFrameTickSource([&] { return tick; });

  engine.play(constant(1000, 10000), "first");
  tick = 5;
  engine.play(constant(2000, 3000), "second");

  ASSERT_EQ(sink.starts().size(), 2u);
  EXPECT_EQ(sink.starts()[0].label, "first");
  EXPECT_EQ(sink.starts()[0].tick, 0u);
  EXPECT_EQ(sink.starts()[1].label, "second");
  EXPECT_EQ(sink.starts()[1].tick, 5u);

  // 5 ticks of 44100 / 24 = 1837.5 frames each: the second voice starts at
  // frame 9187.5, rounded to 9188.
  const std::vector<std::int16_t> out = sink.render(44100.0 / 24, 14000);
  ASSERT_EQ(out.size(), 14000u * 2);
  // Both sides of each change. The second voice joins at 9188 (1000 + 2000), the first ends after
  // its 10000 frames, and the second ends at 9188 + 3000 = 12188.
  const struct {
    std::size_t frame;
    std::int16_t value;
  } expected[] = {{0, 1000}, {9187, 1000}, {9188, 3000}, {9999, 3000}, {10000, 2000}, {12187, 2000}, {12188, 0},
                  {13999, 0}};
  for (const auto& e : expected) {
    EXPECT_EQ(out[e.frame * 2], e.value) << "frame " << e.frame;
    EXPECT_EQ(out[e.frame * 2 + 1], e.value) << "frame " << e.frame;
  }
}

// Empty classes that differ only in type, which is what the binding lookup goes by.
class BoundVoice : public rt::Sound {};
class UnboundVoice : public rt::Sound {};
class BrokenVoice : public rt::Sound {};

TEST(Sound, ABoundClassPlaysItsEmbeddedSoundOncePerCall) {
  const std::vector<std::uint8_t> mp3 = readFixture();
  const std::vector<std::uint8_t> junk(500, 0x42);
  // The services a player would run with, without the player.
  rt::VirtualClock clock;
  rt::ServicesConfig config;
  config.clock = &clock;
  auto services = std::make_shared<rt::Services>(config);
  rt::AudioEngine& engine = services->audio();
  auto capture = std::make_unique<rt::CaptureSink>();
  rt::CaptureSink& sink = *capture;
  engine.setSink(std::move(capture));
  // The spans point into `mp3` and `junk`, so these must live as long as the engine may read them.
  // An empty span means the class has no sound.
  engine.setBindingLookup([&](std::type_index type) -> std::span<const std::uint8_t> {
    if (type == typeid(BoundVoice)) return mp3;
    if (type == typeid(BrokenVoice)) return junk;
    return {};
  });
  // Held in an optional so the scope can be closed in the middle of the test.
  auto running = std::make_optional<rt::Services::Scope>(services);

  auto voice = std::make_shared<BoundVoice>();
  // In milliseconds: 3456 frames at 44100 per second are about 78.37.
  EXPECT_NEAR(voice->length(), kFixtureMp3Frames * kFrameSamples * 1000.0 / 44100, 1e-9);
  EXPECT_TRUE(voice->play());
  EXPECT_TRUE(voice->play());
  EXPECT_TRUE(std::make_shared<BoundVoice>()->play());
  // The test mixes nothing, so no voice ends: two plays of one object and one of another overlap
  // as three.
  EXPECT_EQ(engine.mixer().activeVoices(), 3u);
  ASSERT_EQ(sink.starts().size(), 3u);
  for (const auto& s : sink.starts()) {
    EXPECT_EQ(s.label, "BoundVoice");
    EXPECT_EQ(s.pcm, sink.starts()[0].pcm);  // decoded once
  }

  // Each of these plays nothing and keeps going.
  EXPECT_FALSE(std::make_shared<UnboundVoice>()->play());
  EXPECT_FALSE(std::make_shared<BrokenVoice>()->play());
  EXPECT_EQ(std::make_shared<BrokenVoice>()->length(), 0);
  EXPECT_EQ(sink.starts().size(), 3u);

  running.reset();
  EXPECT_EQ(rt::Services::running(), nullptr);
  // The engine and the voice still exist, but with no services running the call returns false and
  // records no start.
  EXPECT_FALSE(voice->play());
  EXPECT_EQ(sink.starts().size(), 3u);
}

}  // namespace

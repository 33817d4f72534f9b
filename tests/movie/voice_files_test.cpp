// The four animal voices as the movie embeds them. Their exact framing and
// decoded length matter: the game plays each voice whole, and a stray
// header frame or tag would show up as a click or a wrong duration.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct VoiceFile {
  const char* animal;
  int frames;
  bool endsWithId3v1Tag;
};

const VoiceFile kVoiceFiles[] = {
    {"cat", 66, false},
    {"lion", 111, false},
    {"dog", 47, false},
    {"cow", 93, true},
};

void PrintTo(const VoiceFile& voice, std::ostream* os) { *os << voice.animal; }

constexpr long kSamplesPerFrame = 1152;
constexpr std::size_t kId3v1Size = 128;

std::vector<std::uint8_t> readVoice(const std::string& animal) {
  std::ifstream in(std::string(DORV_SOURCE_DIR) + "/movie/assets/voices/" + animal + ".mp3",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct FrameWalk {
  int frames = 0;
  std::size_t end = 0;  // offset just past the last frame
  std::string fault;    // empty when every frame is as expected
};

// Walks consecutive MP3 frame headers from the start of the file until the
// bytes stop looking like a frame.
FrameWalk walkFrames(const std::vector<std::uint8_t>& bytes) {
  FrameWalk walk;
  std::size_t at = 0;
  while (at + 4 <= bytes.size() && bytes[at] == 0xff && (bytes[at + 1] & 0xe0) == 0xe0) {
    const std::uint32_t header = std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
                                 std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    const unsigned version = (header >> 19) & 3, layer = (header >> 17) & 3;
    const unsigned bitrate = (header >> 12) & 15, rate = (header >> 10) & 3;
    const unsigned padding = (header >> 9) & 1, mode = (header >> 6) & 3;
    const std::string where = "frame " + std::to_string(walk.frames + 1) + ": ";
    if (version != 3) walk.fault = where + "not MPEG-1";
    else if (layer != 1) walk.fault = where + "not Layer III";
    else if (bitrate != 9) walk.fault = where + "not 128 kbit/s";
    else if (rate != 0) walk.fault = where + "not 44100 Hz";
    else if (mode != 1) walk.fault = where + "not joint stereo";
    if (!walk.fault.empty()) break;
    at += 417 + padding;  // 144 * 128000 / 44100 bytes, rounded down
    if (at > bytes.size()) {
      walk.fault = where + "cut short";
      break;
    }
    ++walk.frames;
  }
  walk.end = std::min(at, bytes.size());
  return walk;
}

bool contains(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to, std::string_view text) {
  const auto first = bytes.begin() + std::ptrdiff_t(from), last = bytes.begin() + std::ptrdiff_t(to);
  return std::search(first, last, text.begin(), text.end()) != last;
}

struct Decoded {
  long samplesPerChannel = 0;
  int peak = 0;  // largest absolute sample value
  std::vector<double> mono;  // as the game plays it, in [-1, 1)
  std::string fault;
};

// Decodes the whole file from memory as 44.1 kHz stereo signed 16-bit.
Decoded decode(const std::vector<std::uint8_t>& bytes) {
  Decoded out;
  mpg123_init();
  int error = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &error);
  if (!mh) {
    out.fault = "mpg123_new failed";
    return out;
  }
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  mpg123_format_none(mh);
  mpg123_format(mh, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(mh) != MPG123_OK || mpg123_feed(mh, bytes.data(), bytes.size()) != MPG123_OK) {
    out.fault = std::string("cannot feed the decoder: ") + mpg123_strerror(mh);
    mpg123_delete(mh);
    return out;
  }
  std::vector<std::int16_t> buffer(4 * kSamplesPerFrame);
  for (;;) {
    std::size_t done = 0;
    const int result = mpg123_read(mh, buffer.data(), buffer.size() * sizeof(std::int16_t), &done);
    const auto values = done / sizeof(std::int16_t);
    out.samplesPerChannel += long(values / 2);
    for (std::size_t i = 0; i < values; ++i) out.peak = std::max(out.peak, std::abs(int(buffer[i])));
    for (std::size_t i = 0; i + 1 < values; i += 2) out.mono.push_back((buffer[i] + buffer[i + 1]) / 65536.0);
    if (result == MPG123_NEED_MORE || result == MPG123_DONE) break;
    if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
      out.fault = std::string("decoding failed: ") + mpg123_strerror(mh);
      break;
    }
  }
  mpg123_delete(mh);
  return out;
}

class VoiceFileTest : public testing::TestWithParam<VoiceFile> {};

TEST_P(VoiceFileTest, IsExactCbrMp3AndDecodesToFullLengthWithHeadroom) {
  const VoiceFile& voice = GetParam();
  const std::vector<std::uint8_t> bytes = readVoice(voice.animal);
  ASSERT_GT(bytes.size(), 4u) << voice.animal << ".mp3 is missing or empty";

  EXPECT_FALSE(bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') << "starts with an ID3v2 tag";

  const FrameWalk walk = walkFrames(bytes);
  EXPECT_EQ(walk.fault, "");
  EXPECT_EQ(walk.frames, voice.frames);
  // A Xing/Info (LAME) header frame would decode as an extra silent frame
  // for decoders that do not know it.
  ASSERT_GE(walk.end, 418u);
  EXPECT_FALSE(contains(bytes, 0, 417, "Xing") || contains(bytes, 0, 417, "Info"))
      << "first frame is a Xing/Info header";

  const std::size_t trailing = bytes.size() - walk.end;
  if (voice.endsWithId3v1Tag) {
    ASSERT_EQ(trailing, kId3v1Size) << "expected exactly one ID3v1 tag after the last frame";
    EXPECT_TRUE(contains(bytes, walk.end, walk.end + 3, "TAG"));
  } else {
    EXPECT_EQ(trailing, 0u) << "bytes after the last frame";
  }

  const Decoded decoded = decode(bytes);
  EXPECT_EQ(decoded.fault, "");
  EXPECT_EQ(decoded.samplesPerChannel, voice.frames * kSamplesPerFrame);
  const double peakDbfs = 20.0 * std::log10(std::max(decoded.peak, 1) / 32768.0);
  EXPECT_LT(peakDbfs, -3.0);
  EXPECT_GT(peakDbfs, -12.0) << "voice is nearly silent";
}

INSTANTIATE_TEST_SUITE_P(AnimalVoices, VoiceFileTest, testing::ValuesIn(kVoiceFiles),
                         [](const testing::TestParamInfo<VoiceFile>& info) { return std::string(info.param.animal); });

// --- how the voices sound beside each other and against the animations ---

constexpr double kRate = 44100;
constexpr double kFrameTick = 1.0 / 24;

Decoded decodeVoice(const std::string& animal) {
  Decoded d = decode(readVoice(animal));
  EXPECT_EQ(d.fault, "") << animal;
  return d;
}

// Mean power of consecutive windows of `size` samples.
std::vector<double> windowPowers(const std::vector<double>& x, std::size_t size) {
  std::vector<double> out;
  for (std::size_t at = 0; at + size <= x.size(); at += size) {
    double sum = 0;
    for (std::size_t i = at; i < at + size; ++i) sum += x[i] * x[i];
    out.push_back(sum / double(size));
  }
  return out;
}

double dB(double power) { return 10 * std::log10(std::max(power, 1e-20)); }

// A second-order Butterworth section (the audio EQ cookbook's), high- or
// low-pass; two in a row make a fourth-order filter.
std::vector<double> filtered(std::vector<double> x, double cornerHz, bool highPass) {
  const double w = 2 * M_PI * cornerHz / kRate, alpha = std::sin(w) / std::sqrt(2.0), c = std::cos(w);
  const double a0 = 1 + alpha, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  const double b1 = (highPass ? -(1 + c) : 1 - c) / a0, b0 = std::abs(b1) / 2, b2 = b0;
  for (int pass = 0; pass < 2; ++pass) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : x) {
      const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = v, y2 = y1, y1 = y, v = y;
    }
  }
  return x;
}

// A tablet's small speaker plays little below 300-400 Hz, so the voices
// must be equally loud in the speech band, 400-4000 Hz, over their voiced
// 20 ms windows (within 30 dB of the voice's loudest), and the low voices
// must have most of their energy above 300 Hz.
TEST(VoiceLoudness, AllFourAreEquallyLoudWhereASmallSpeakerPlays) {
  double loudest = -100, quietest = 0;
  for (const VoiceFile& voice : kVoiceFiles) {
    SCOPED_TRACE(voice.animal);
    const Decoded d = decodeVoice(voice.animal);
    const auto full = windowPowers(d.mono, 882);
    const auto band = windowPowers(filtered(filtered(d.mono, 400, true), 4000, false), 882);
    ASSERT_FALSE(full.empty());
    const double top = *std::max_element(full.begin(), full.end());
    double sum = 0;
    int voiced = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
      if (dB(full[i]) < dB(top) - 30) continue;
      sum += band[i];
      ++voiced;
    }
    const double level = dB(sum / voiced);
    loudest = std::max(loudest, level);
    quietest = std::min(quietest, level);

    double all = 0, high = 0;
    for (double v : d.mono) all += v * v;
    for (double v : filtered(d.mono, 300, true)) high += v * v;
    EXPECT_GE(high / all, 0.8) << "too much of the voice lies below 300 Hz";
  }
  EXPECT_LE(loudest - quietest, 2.0) << "speech-band levels from " << quietest << " to " << loudest << " dBFS";
}

// The next animal is shown 2.4 s after the lion: its voice must be over by
// then, not grunting over the next one.
TEST(VoiceTiming, LionIsQuietBeforeTheNextAnimal) {
  const Decoded d = decodeVoice("lion");
  const std::vector<double> tail(d.mono.begin() + std::ptrdiff_t(2.3 * kRate), d.mono.end());
  double loudest = 0;
  for (double p : windowPowers(tail, 882)) loudest = std::max(loudest, p);
  EXPECT_LT(dB(loudest), -40.0) << "the lion still sounds after 2.3 s";
}

// The dog's mouth is open on frames 4-6 and 10-13 of its animation. Frame k
// shows from (k-2) to (k-1) frame ticks after its voice starts, depending on
// where in a frame tick the game starts both; the barks (5 ms windows within
// 20 dB of the loudest) must fall where the mouth is open in either case,
// and each run of open-mouth frames gets a bark.
TEST(VoiceTiming, DogBarksWhileItsMouthIsOpen) {
  struct Run {
    int first, last;  // frames
    bool barked = false;
  };
  Run open[] = {{4, 6}, {10, 13}};
  const Decoded d = decodeVoice("dog");
  const std::size_t size = 220;
  const auto powers = windowPowers(d.mono, size);
  const double top = *std::max_element(powers.begin(), powers.end());
  for (std::size_t i = 0; i < powers.size(); ++i) {
    if (dB(powers[i]) < dB(top) - 20) continue;
    const double from = double(i * size) / kRate, to = double((i + 1) * size) / kRate;
    bool inside = false;
    for (Run& run : open) {
      if (from >= (run.first - 1) * kFrameTick && to <= (run.last - 1) * kFrameTick) inside = run.barked = true;
    }
    EXPECT_TRUE(inside) << "a bark at " << from * 1000 << "-" << to * 1000 << " ms, while the mouth is shut";
  }
  for (const Run& run : open) EXPECT_TRUE(run.barked) << "no bark on frames " << run.first << "-" << run.last;
}

}  // namespace

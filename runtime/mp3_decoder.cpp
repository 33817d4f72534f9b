#include "runtime/mp3_decoder.hpp"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace rt {
namespace {

constexpr std::size_t kId3v1Size = 128;
// Output limits. The most output per input byte comes from tiny low-rate
// frames resampled to 44.1 kHz (a few hundred sample frames per byte); the
// absolute cap is far beyond any sound a movie embeds.
constexpr std::size_t kMaxFramesPerInputByte = 256;
constexpr std::size_t kMaxFrames = std::size_t{10} * 60 * Pcm::kSampleRate;

bool libraryReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = mpg123_init() == MPG123_OK; });
  return ready;
}

struct HandleDeleter {
  void operator()(mpg123_handle* h) const { mpg123_delete(h); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

Mp3Decoding failure(std::string why) { return {nullptr, std::move(why)}; }

}  // namespace

Mp3Decoding decodeMp3(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return failure("no data");
  if (!libraryReady()) return failure("libmpg123 did not initialise");

  // An ID3v1 tag is the last 128 bytes, starting with "TAG". libmpg123 looks
  // for it only in seekable streams; cut it here so that its bytes never
  // reach the frame scanner.
  if (bytes.size() >= kId3v1Size && std::memcmp(bytes.data() + bytes.size() - kId3v1Size, "TAG", 3) == 0)
    bytes = bytes.first(bytes.size() - kId3v1Size);

  int err = MPG123_OK;
  Handle mh(mpg123_new(nullptr, &err));
  if (!mh) return failure(std::string("libmpg123: ") + mpg123_plain_strerror(err));
  mpg123_param(mh.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Keep the encoder's leading and trailing samples: the sounds are timed by
  // whole frames.
  mpg123_param(mh.get(), MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
  mpg123_format_none(mh.get());
  if (mpg123_format(mh.get(), Pcm::kSampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
      mpg123_open_feed(mh.get()) != MPG123_OK ||
      mpg123_feed(mh.get(), bytes.data(), bytes.size()) != MPG123_OK)
    return failure(std::string("libmpg123: ") + mpg123_strerror(mh.get()));

  const std::size_t maxFrames = std::min(kMaxFrames, bytes.size() * kMaxFramesPerInputByte);
  auto pcm = std::make_shared<Pcm>();
  // About 5.5 samples per byte at 128 kbit/s stereo.
  pcm->samples.reserve(std::min(bytes.size() * 6, maxFrames * Pcm::kChannels));

  std::string error;
  // Every call consumes fed data or ends the loop; the count is a backstop.
  for (std::size_t calls = 0; calls <= bytes.size() + 16; ++calls) {
    off_t frameNumber = 0;
    unsigned char* audio = nullptr;
    std::size_t audioBytes = 0;
    const int r = mpg123_decode_frame(mh.get(), &frameNumber, &audio, &audioBytes);
    if (r == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(mh.get(), &rate, &channels, &encoding);
      if (rate != Pcm::kSampleRate || channels != MPG123_STEREO || encoding != MPG123_ENC_SIGNED_16) {
        error = "libmpg123 cannot give 44.1 kHz stereo 16-bit output for this stream";
        break;
      }
      continue;
    }
    if (r == MPG123_NEED_MORE || r == MPG123_DONE) break;  // all fed data used
    if (r != MPG123_OK) {
      error = std::string("libmpg123: ") + mpg123_strerror(mh.get());
      break;
    }
    const std::size_t samples = audioBytes / sizeof(std::int16_t);
    if (pcm->samples.size() + samples > maxFrames * Pcm::kChannels) {
      error = "decoded sound is longer than its data allows";
      break;
    }
    const std::size_t at = pcm->samples.size();
    pcm->samples.resize(at + samples);
    std::memcpy(pcm->samples.data() + at, audio, samples * sizeof(std::int16_t));
  }

  if (pcm->samples.empty()) return failure(error.empty() ? "no MPEG audio frames found" : error);
  // A stream that goes bad after some good frames keeps what was decoded,
  // as a player would have played it.
  pcm->samples.shrink_to_fit();
  return {std::move(pcm), {}};
}

}  // namespace rt

#include "app/sdl_audio_sink.hpp"

#include <SDL.h>
#include <dlfcn.h>
#include <glib.h>

#include <string>

#include "runtime/diagnostics.hpp"

namespace app {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
// How often a playing device looks whether the mixer has fallen silent.
constexpr guint kSilenceCheckMs = 1000;

// The device is paused while nothing plays, so the mixer is not pulled
// for silence every 23 ms, and runs again when a voice starts. SDL goes
// on feeding silence at the same pace while paused, so a voice started
// then reaches the next buffer just as it would have anyway.
class SdlAudioSink : public rt::AudioSink {
 public:
  SdlAudioSink(SDL_AudioDeviceID device, rt::Mixer& mixer) : device_(device), mixer_(mixer) {}
  ~SdlAudioSink() override {
    if (check_) g_source_remove(check_);
    SDL_CloseAudioDevice(device_);  // waits for a callback in progress
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // The device pulls every voice from the mixer by itself.
  void voiceStarted(const std::string&, std::uint64_t, const std::shared_ptr<const rt::Pcm>&) override {
    silentChecks_ = 0;
    if (!playing_) {
      SDL_PauseAudioDevice(device_, 0);
      playing_ = true;
    }
    if (!check_) check_ = g_timeout_add(kSilenceCheckMs, checkSilence, this);
  }

 private:
  // Paused after a whole second of silence: two looks in a row find none.
  static gboolean checkSilence(gpointer self) {
    auto* sink = static_cast<SdlAudioSink*>(self);
    if (sink->mixer_.activeVoices() != 0) {
      sink->silentChecks_ = 0;
      return G_SOURCE_CONTINUE;
    }
    if (++sink->silentChecks_ < 2) return G_SOURCE_CONTINUE;
    SDL_PauseAudioDevice(sink->device_, 1);
    sink->playing_ = false;
    sink->check_ = 0;
    return G_SOURCE_REMOVE;
  }

  SDL_AudioDeviceID device_;
  rt::Mixer& mixer_;
  bool playing_ = false;  // SDL opens its devices paused
  int silentChecks_ = 0;
  guint check_ = 0;
};

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports a missing device on stderr by itself, several lines of it,
// before SDL tells us; our own line says it once. SDL uses the same library.
void silenceAlsaErrors() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(ignoreAlsaError);
}

void pullFromMixer(void* mixer, Uint8* stream, int bytes) {
  static_cast<rt::Mixer*>(mixer)->mix(reinterpret_cast<std::int16_t*>(stream),
                                      std::size_t(bytes) / (kChannels * sizeof(std::int16_t)));
}

}  // namespace

std::unique_ptr<rt::AudioSink> openSdlAudioSink(rt::Mixer& mixer) {
  // SIGINT and SIGTERM belong to the GLib main loop, not to SDL.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  silenceAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    rt::diagnostics().say(std::string("dorvelinka: no sound: ") + SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = pullFromMixer;
  want.userdata = &mixer;
  // Whatever the device wants, SDL converts to from exactly this format.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    rt::diagnostics().say(std::string("dorvelinka: no sound: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlAudioSink>(device, mixer);
}

}  // namespace app

// The program loads this file as the module libdorvelinka_sdl.so.
extern "C" __attribute__((visibility("default"))) rt::AudioSink* dorvelinka_sdl_audio_sink(rt::Mixer* mixer) {
  return app::openSdlAudioSink(*mixer).release();
}

#pragma once
// The sound card: an SDL2 audio device at 44.1 kHz, 16-bit stereo, whose
// callback pulls the runtime's mixer. Its buffer is 1024 frames (23 ms), so
// a voice started on the event loop is heard within one frame tick. The
// device rests (paused) from a second after the last voice ends until the
// next starts. Built as the module libdorvelinka_sdl.so, which the
// program loads when it opens the sound card.
#include <memory>

#include "runtime/audio_sink.hpp"
#include "runtime/mixer.hpp"

namespace app {

// Null, after one line on stderr, when there is no device to play on; the
// game then plays silently.
std::unique_ptr<rt::AudioSink> openSdlAudioSink(rt::Mixer& mixer);

}  // namespace app

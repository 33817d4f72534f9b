#pragma once
// The animals' voices: each class is the MP3 the movie binds to its name.
#include "runtime/sound.hpp"

namespace game {

class z_cat : public rt::Sound {};     // the cat's voice
class z_lion : public rt::Sound {};    // the lion's voice
class z_dog : public rt::Sound {};     // the dog's voice
class z_korova : public rt::Sound {};  // the cow's voice

}  // namespace game

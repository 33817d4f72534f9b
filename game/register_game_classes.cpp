/*
 * Ties the class names written in the movie's symbols to the C++ types that implement them, clips
 * first and then sounds.
 */
#include "game/register_game_classes.hpp"

#include "game/animal_clips.hpp"
#include "game/buttons.hpp"
#include "game/main_timeline.hpp"
#include "game/message_box.hpp"
#include "game/voices.hpp"

namespace game {

void registerGameClasses(rt::ClassRegistry& classes) {
  // Each string must match the class name its symbol is built with, such as "Cft_6" in addAnimals;
  // the compiler cannot catch a mismatch.
  classes.registerClip<MainTimeline>("MainTimeline");
  classes.registerClip<Symbol2_4>("Symbol2_4");
  classes.registerClip<Symbol3_5>("Symbol3_5");
  classes.registerClip<Symbol4copy_11>("Symbol4copy_11");
  classes.registerClip<Symbol9_9>("Symbol9_9");
  classes.registerClip<Cft_6>("Cft_6");
  classes.registerClip<Symbol6_10>("Symbol6_10");
  classes.registerClip<Symbol7_7>("Symbol7_7");
  classes.registerClip<Symbol8_8>("Symbol8_8");
  // The voices derive from rt::Sound, not rt::MovieClip.
  classes.registerClass<z_cat>("z_cat");
  classes.registerClass<z_lion>("z_lion");
  classes.registerClass<z_dog>("z_dog");
  classes.registerClass<z_korova>("z_korova");
}

}  // namespace game

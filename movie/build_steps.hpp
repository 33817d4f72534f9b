#pragma once
// The steps of buildMovie(): each adds one part of the movie to the
// library, and each has its own file.
#include "runtime/library.hpp"

namespace movie {

// Stage, root timeline and what only the root frames place: splash texts
// and cover, backdrop, loading picture, credits line, titles, labels and
// score fields.
void addScreens(rt::Library& library);
// The New game, Continue and Menu buttons.
void addButtons(rt::Library& library);
// The message box `log`.
void addMessageBox(rt::Library& library);
// The four animal clips and their pictures.
void addAnimals(rt::Library& library);
// The advertisement panel's symbol and its close button.
void addAdPanel(rt::Library& library);
// The four voices, bound to their classes.
void addVoices(rt::Library& library);

}  // namespace movie

#pragma once
// Numbers and names the game's screens share: the root frames, the show
// timer's period, the starting length, and the store's name. The
// frames, labels and looks it sends clips to are the movie's (frames.hpp).
// The names in capitals are the ones the game's rules are written with;
// the rest follow the project's kName style.
#include "movie/frames.hpp"

namespace game {

inline constexpr int START_LENGTH = 3;  // a new game's sequence length
inline constexpr int NO_RECORD = -1;    // stored best score while there is none
inline constexpr int MENU_FRAME = movie::kMenuFrame;
inline constexpr int GAME_FRAME = movie::kGameFrame;
inline constexpr double SHOW_INTERVAL_MS = 2400;
// Longer than any child will ever repeat; only an edited or damaged store
// holds a longer saved length, and building that whole would take all memory.
inline constexpr int kMaxSequenceLength = 100000;

// The store's name; its file is <name>.json. Its keys, "maxScore" (the best
// score, NO_RECORD while there is none), "Score" and "Faza" (the saved
// game's score and sequence length), are written as they are wherever
// they are read or written.
inline constexpr const char* kStoreName = "movra_Dorvelinka";

// Shown in a best-score field while there is no best score ("no").
inline constexpr const char* kNoBestText = "Нет";

}  // namespace game

#pragma once
// Where the advertisement panel stands, shown and hidden, when it comes
// back after a close, and the one page its web view may show.
#include <string_view>

#include "geometry.hpp"

// The panel's y; root frame 2 places it at x 34, which it never changes.
inline constexpr double AD_SHOWN_Y = 128;
inline constexpr double AD_HIDDEN_Y = 1000;  // the close button falls below the stage

// The web view strip along the bottom of the stage, in stage pixels; hidden
// it moves right of the stage and keeps loading there.
inline const rt::Rectangle AD_VIEWPORT_SHOWN{34, 624, 960, 144};
inline const rt::Rectangle AD_VIEWPORT_HIDDEN{2000, 624, 960, 144};

// One tick this long after a close shows the panel again.
inline constexpr double AD_RESHOW_DELAY_MS = 45000;

// Under the reserved .example domain, so no stranger can ever own the host
// whose page a child sees.
inline constexpr std::string_view AD_PAGE_URL = "http://ads.dorvelinka.example/adds/dorvelinka_adds_ipad.html";

#pragma once
// Where the advertisement panel stands, shown and hidden, when it comes
// back after a close, and the one page its web view may show.
#include <string_view>

#include "runtime/geometry.hpp"
#include "movie/layout.hpp"

namespace adpanel {

// The panel's y and its web view's strip, shown and hidden, as the movie
// lays them out; the panel never changes its x.
inline constexpr double AD_SHOWN_Y = movie::layout::kAdShownY;
inline constexpr double AD_HIDDEN_Y = movie::layout::kAdHiddenY;
inline const rt::Rectangle& AD_VIEWPORT_SHOWN = movie::layout::kAdViewportShown;
inline const rt::Rectangle& AD_VIEWPORT_HIDDEN = movie::layout::kAdViewportHidden;

// One tick this long after a close shows the panel again.
inline constexpr double AD_RESHOW_DELAY_MS = 45000;

// Under the reserved .example domain, so no stranger can ever own the host
// whose page a child sees.
inline constexpr std::string_view AD_PAGE_URL = "http://ads.dorvelinka.example/adds/dorvelinka_adds_ipad.html";

}  // namespace adpanel

#pragma once
// Locations proposed to the advertisement panel's web view: the program's
// real movie and classes run to the main menu with the page shown, and for
// every location only the advertisement page itself may load; anything
// else is cancelled and handed, exactly as given, to the browser. The
// panel stays where it is. Returns what went wrong, or an empty string.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "adpanel/ad_panel.hpp"
#include "adpanel/ad_panel_constants.hpp"
#include "game/main_timeline.hpp"
#include "program/program_player.hpp"
#include "runtime/file_store_backend.hpp"
#include "tests/support/test_player.hpp"

namespace fuzz {

class NavigationGuardRig {
 public:
  explicit NavigationGuardRig(const std::filesystem::path& storeDir)
      : player_([&](TestPlayer& t) {
          return programPlayerConfig({.clock = &t.clock,
                                      .store = std::make_shared<rt::FileStoreBackend>(storeDir),
                                      .audioSink = t.sink,
                                      .webViews = t.webViews,
                                      .launcher = t.launcher,
                                      .random = nullptr,
                                      .diagnostics = t.diagnostics});
        }) {
    player_.start();
    player_.runToTick(2);
    view().finishLoad();
    player_.advanceMs(0);
  }

  std::string check(const std::uint8_t* data, std::size_t size) {
    const std::string location(reinterpret_cast<const char*>(data), size);
    player_.launcher->opened.clear();
    const bool prevented = view().proposeNavigation(location);
    player_.advanceMs(0);
    const bool isThePage = location == adpanel::AD_PAGE_URL;
    if (prevented == isThePage) return isThePage ? "the page itself was stopped" : "a location got past the guard";
    if (isThePage != player_.launcher->opened.empty()) return "the browser was asked wrongly";
    if (!isThePage && player_.launcher->opened.front() != location) return "the browser got another location";
    auto& ads = dynamic_cast<adpanel::Symbol4_2&>(*player_.root().namedObject("ads"));
    if (ads.y() != adpanel::AD_SHOWN_Y || view().viewPort != adpanel::AD_VIEWPORT_SHOWN) return "the panel moved";
    if (view().loads.size() != 1) return "the view loaded again";
    return "";
  }

 private:
  rt::ScriptedWebViewBackend& view() { return *player_.webViews->created.at(0); }

  TestPlayer player_;
};

}  // namespace fuzz

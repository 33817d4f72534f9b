#pragma once
// The whole program on the virtual clock, run up to the main menu: the panel has been placed and its page is
// loading in the scripted web view.
#include <gtest/gtest.h>

#include <memory>

#include "adpanel/ad_panel.hpp"
#include "adpanel/ad_panel_constants.hpp"
#include "tests/support/program_session.hpp"
#include "tests/support/temp_dir.hpp"

// The panel's four states: where it stands together with its re-show timer.
enum class PanelState { Loading, Shown, Closed, ShownEarly };

inline const char* nameOf(PanelState s) {
  switch (s) {
    case PanelState::Loading: return "Loading";
    case PanelState::Shown: return "Shown";
    case PanelState::Closed: return "Closed";
    case PanelState::ShownEarly: return "Shown early";
  }
  return "?";
}

class AdPanelTest : public ::testing::Test {
 protected:
  AdPanelTest() { session.toMenu(); }

  rt::ScriptedWebViewBackend& view() { return *p.webViews->created.at(0); }
  adpanel::Symbol4_2& panel() { return dynamic_cast<adpanel::Symbol4_2&>(*p.root().namedObject("ads")); }

  // The view's COMPLETE comes on the event loop, after the finishing load.
  void finishLoad() {
    view().finishLoad();
    p.advanceMs(0);
  }
  // A tap in the middle of where the close button stands while shown.
  void tapClose() { p.player->pointer().tap(901.7, 602); }

  void expectState(PanelState s) {
    SCOPED_TRACE(nameOf(s));
    const bool shown = s == PanelState::Shown || s == PanelState::ShownEarly;
    const bool running = s == PanelState::Closed || s == PanelState::ShownEarly;
    adpanel::Symbol4_2& ads = panel();
    EXPECT_EQ(ads.x(), movie::layout::kAdPanelX);
    EXPECT_EQ(ads.y(), shown ? adpanel::AD_SHOWN_Y : adpanel::AD_HIDDEN_Y);
    EXPECT_EQ(view().viewPort, shown ? adpanel::AD_VIEWPORT_SHOWN : adpanel::AD_VIEWPORT_HIDDEN);
    EXPECT_EQ(ads.adBlock->viewPort(), view().viewPort);
    EXPECT_TRUE(view().onStage);
    EXPECT_EQ(ads.timerAI->running(), running);
    if (!running) {
      EXPECT_EQ(ads.timerAI->currentCount(), 0);
    }
  }

  TempDir dir;
  ProgramSession session{dir.path()};
  TestPlayer& p = session.p();
};

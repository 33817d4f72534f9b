// The panel's states and their transitions, as one trace of a run: every
// finished load shows it, the close button hides it and starts the one-shot
// re-show timer, and the tick shows it again.
#include <functional>
#include <vector>

#include "tests/adpanel/ad_panel_fixture.hpp"

// The list comparison demands exactly one page request by the time the menu is up; expectState
// adds that the timer is idle with a count of 0.
TEST_F(AdPanelTest, StartsHiddenWhileTheAdPageLoadsOffStage) {
  EXPECT_EQ(view().loads, std::vector<std::string>{std::string(adpanel::AD_PAGE_URL)});
  EXPECT_EQ(panel().timerAI->delay(), adpanel::AD_RESHOW_DELAY_MS);
  EXPECT_EQ(panel().timerAI->repeatCount(), 1);
  expectState(PanelState::Loading);
}

TEST_F(AdPanelTest, WalksEveryTransitionOfTheStateTable) {
  using S = PanelState;
  struct Step {
    const char* what;
    std::function<void()> act;
    S after;
  };
  auto load = [this] { finishLoad(); };
  auto close = [this] { tapClose(); };
  // The inner lambda copies ms because it runs after the call to wait has returned.
  auto wait = [this](double ms) { return [this, ms] { p.advanceMs(ms); }; };
  // Each step starts from the state the one before it left, so their order matters. Waiting 44999
  // ms and then 1 ms pins the tick to 45 s after the close. In the third round 10000 + 10000 +
  // 24999 + 1 makes 45000 from the first close: Timer::start does nothing while running, so
  // closing again must not move the tick.
  const std::vector<Step> trace{
      {"tap where the button would be, while loading", close, S::Loading},
      {"a long wait while loading", wait(120000), S::Loading},
      {"first load finishes", load, S::Shown},
      {"another load while shown", load, S::Shown},
      {"a long wait, never closed", wait(120000), S::Shown},
      {"close", close, S::Closed},
      {"just before the tick", wait(44999), S::Closed},
      {"the tick, 45 s after the close", wait(1), S::Shown},
      {"close again", close, S::Closed},
      {"again just before the tick", wait(44999), S::Closed},
      {"the tick, 45 s after that close", wait(1), S::Shown},
      {"close a third time", close, S::Closed},
      {"10 s later", wait(10000), S::Closed},
      {"a load while closed", load, S::ShownEarly},
      {"another load while shown early", load, S::ShownEarly},
      {"10 s later", wait(10000), S::ShownEarly},
      {"close while the timer runs: no restart", close, S::Closed},
      {"tap where the button would be, while closed", close, S::Closed},
      {"just before the first close's tick", wait(24999), S::Closed},
      {"the first close's tick, 25 s after the second", wait(1), S::Shown},
      {"close", close, S::Closed},
      {"a load while closed", load, S::ShownEarly},
      {"the tick: nothing visible changes", wait(adpanel::AD_RESHOW_DELAY_MS), S::Shown},
      {"the timer ticked once for its start", wait(120000), S::Shown},
  };
  for (const Step& step : trace) {
    // A failed check names its step but does not end the trace, so later failures may only follow
    // from the first.
    SCOPED_TRACE(step.what);
    step.act();
    expectState(step.after);
  }
}

// The web view never leaves the advertisement page: any location that is
// not that URL character for character is cancelled and handed, exactly as
// given, to the system browser.
#include <string>
#include <vector>

#include "tests/adpanel/ad_panel_fixture.hpp"

TEST_F(AdPanelTest, OnlyTheAdPageItselfPassesTheGuard) {
  const std::string page(adpanel::AD_PAGE_URL);
  struct Case {
    std::string location;
    bool passes;
  };
  const std::vector<Case> cases{
      {page, true},
      {"https://ads.dorvelinka.example/adds/dorvelinka_adds_ipad.html", false},
      {"file:///adds/dorvelinka_adds_ipad.html", false},
      {"javascript:alert(1)", false},
      {"http://ADS.dorvelinka.example/adds/dorvelinka_adds_ipad.html", false},
      {"http://ads.Dorvelinka.example/adds/dorvelinka_adds_ipad.html", false},
      {page + "/", false},
      {page + "?", false},
      {page + "?from=game", false},
      {page + "#", false},
      {page + "#offer", false},
      {"http://ads.dorvelinka.example/adds/dorvelinka_adds_iphone.html", false},
      {"http://ads.dorvelinka.example/adds/Dorvelinka_adds_ipad.html", false},
      {"http://ads.dorvelinka.example/", false},
      {"http://ads.dorvelinka.example:80/adds/dorvelinka_adds_ipad.html", false},
      {"", false},
  };
  finishLoad();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    const auto before = p.launcher->opened;
    EXPECT_EQ(view().proposeNavigation(c.location), !c.passes);
    auto expected = before;
    if (!c.passes) expected.push_back(c.location);
    EXPECT_EQ(p.launcher->opened, expected);
    expectState(PanelState::Shown);  // the guard moves nothing
  }
  EXPECT_EQ(view().loads.size(), 1u);
}

TEST_F(AdPanelTest, GuardLeavesAClosedPanelAndItsTimerAlone) {
  finishLoad();
  tapClose();
  p.advanceMs(20000);
  view().proposeNavigation("http://elsewhere.example/");
  expectState(PanelState::Closed);
  p.advanceMs(25000);  // still the close's own tick
  expectState(PanelState::Shown);
}

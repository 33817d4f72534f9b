// On the game screen the shown panel lies over the lower edge of the bottom
// row of animals: taps on its close button and its strip must never reach
// the animals beneath, and once it is gone they must again.
#include <vector>

#include "tests/adpanel/ad_panel_fixture.hpp"

namespace {
struct ClickCounter {
  int clicks = 0;
  void onClick(rt::MouseEvent&) { ++clicks; }
};

rt::Rectangle boundsOf(rt::MovieClip& root, const char* name) { return root.namedObject(name)->stageBounds(); }
double midX(const rt::Rectangle& r) { return r.x + r.width / 2; }
}  // namespace

TEST_F(AdPanelTest, ShownPanelTakesTheTapsOverTheBottomAnimals) {
  const rt::Rectangle newGame = boundsOf(p.root(), "newGame");
  p.player->pointer().tap(midX(newGame), newGame.y + newGame.height / 2);
  p.ticks(1);
  ASSERT_TRUE(p.root().namedObject("korova"));

  ClickCounter dog, korova;
  p.root().namedObject("dog")->addEventListener(rt::MouseEvent::CLICK, &dog, &ClickCounter::onClick);
  p.root().namedObject("korova")->addEventListener(rt::MouseEvent::CLICK, &korova, &ClickCounter::onClick);
  const rt::Rectangle dogBox = boundsOf(p.root(), "dog"), cowBox = boundsOf(p.root(), "korova");

  struct Spot {
    const char* what;
    double x, y;
    ClickCounter* beneath;
  };
  // y 635 lies in the strip (from 624) and on the pictures (to 646.2).
  const std::vector<Spot> strip{{"strip over the dog", midX(dogBox), 635, &dog},
                                {"strip over the cow", midX(cowBox), 635, &korova}};
  auto tapEach = [&](bool panelShown) {
    for (const Spot& s : strip) {
      SCOPED_TRACE(s.what);
      ASSERT_TRUE(s.x >= adpanel::AD_VIEWPORT_SHOWN.left() && s.x < adpanel::AD_VIEWPORT_SHOWN.right());
      const int before = s.beneath->clicks;
      p.player->pointer().tap(s.x, s.y);
      EXPECT_EQ(s.beneath->clicks, before + (panelShown ? 0 : 1));
    }
  };

  tapEach(false);  // still loading: the animals take these taps
  finishLoad();
  expectState(PanelState::Shown);
  tapEach(true);

  // The close button's box, drawn over the cow's picture.
  const rt::Rectangle closeBox = panel().closeBT->stageBounds();
  EXPECT_NEAR(closeBox.x, 808.7, 0.01);
  EXPECT_NEAR(closeBox.right(), 994.65, 0.01);
  EXPECT_NEAR(closeBox.y, 581, 0.01);
  EXPECT_NEAR(closeBox.bottom(), 623, 0.01);
  const rt::Rectangle overCow = closeBox.intersected(cowBox);
  ASSERT_FALSE(overCow.isEmpty());
  const int cowBefore = korova.clicks;
  p.player->pointer().tap(midX(overCow), overCow.y + overCow.height / 2);
  EXPECT_EQ(korova.clicks, cowBefore);
  expectState(PanelState::Closed);

  tapEach(false);  // closed: the strip has left the stage
}

// The two-frame buttons: one design, three captions. Frame 1 is the normal
// look, frame 2 the highlighted one; the light caption at depth 4 is the
// same instance on both frames, so only the box and the dark copy change.
#include "movie/characters.hpp"
#include "movie/frames.hpp"
#include "movie/build_steps.hpp"

namespace movie {

namespace {

// One row of the button table. className is at once the symbol's library id, its bound class and
// the prefix of its caption ids; look is a reference, so it must name an object that outlives the
// row.
struct Button {
  const char* className;
  const char* caption;
  const layout::ButtonCaption& look;
};

}  // namespace

void addButtons(rt::Library& library) {
  using namespace layout;
  // Both boxes are added once, outside the loop, and all three buttons place them by id.
  library.add("buttonBox", std::make_shared<rt::ShapeCharacter>(
                               rectangle(kButtonBox, colour(kButtonFill), outline(kTan))));
  // The shadow is an outline without fill, and it goes in first so that the filled box is drawn
  // over it.
  rt::Graphics highlighted = rectangle(kButtonShadow, std::nullopt, outline(kDarkRed));
  highlighted.rect(kButtonBox.x0, kButtonBox.y0, kButtonBox.x1, kButtonBox.y1, colour(kButtonHighlight),
                   outline(kTan));
  library.add("buttonBoxHighlighted", std::make_shared<rt::ShapeCharacter>(std::move(highlighted)));

  // The frame list below is positional: its first entry is frame 1. Renumbering the constants
  // alone would send the hover handlers to the wrong look, so it stops the build here.
  static_assert(kButtonNormalFrame == 1 && kButtonHighlightedFrame == 2, "the looks in frame order below");
  const Button buttons[] = {
      {"Symbol2_4", "Новая игра\r", kNewGameCaption},
      {"Symbol3_5", "Продолжить\r", kContinueCaption},
      {"Symbol4copy_11", "Меню\r", kMenuCaption},
  };
  for (const auto& b : buttons) {
    const std::string id = b.className;
    // Only the light colour varies by button; the dark copy is the same red on all three.
    const TextLook light{kCaptionFont, kCaptionSize, b.look.lightColor, rt::TextAlign::Center};
    const TextLook dark{kCaptionFont, kCaptionSize, kDarkRed, rt::TextAlign::Center};
    library.add(id + ".caption", std::make_shared<rt::StaticTextCharacter>(
                                     textBox(kCaptionLightAt, b.look.lightBox, light), b.caption));
    library.add(id + ".captionShadow", std::make_shared<rt::StaticTextCharacter>(
                                           textBox(kCaptionDarkAt, b.look.darkBox, dark), b.caption));
    // Frame 2 lists just its changes from frame 1: depth 1 is emptied, the highlighted box enters
    // at 2 and the dark caption at 3, both beneath the light caption still at 4.
    library.add(id, std::make_shared<rt::ClipCharacter>(
                        id, std::vector<rt::FrameDef>{
                                {"",
                                 {rt::FrameAction::place(1, "buttonBox"),
                                  rt::FrameAction::place(4, id + ".caption", kCaptionLightAt)}},
                                {"",
                                 {rt::FrameAction::remove(1), rt::FrameAction::place(2, "buttonBoxHighlighted"),
                                  rt::FrameAction::place(3, id + ".captionShadow", kCaptionDarkAt)}},
                            }));
  }
}

}  // namespace movie

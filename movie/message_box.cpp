// The message box `log`: instructions in a tall border on frame 1, then one
// labelled frame per message in a short border. The texts keep their line
// breaks exactly as the movie stores them, CR and LF alike.
#include "movie/characters.hpp"
#include "movie/frames.hpp"
#include "movie/build_steps.hpp"

namespace movie {

void addMessageBox(rt::Library& library) {
  using namespace layout;
  library.add("log.tallBorder", std::make_shared<rt::ShapeCharacter>(rectangle(kTallBorder, std::nullopt, outline(kTan))));
  library.add("log.shortBorder",
              std::make_shared<rt::ShapeCharacter>(rectangle(kShortBorder, std::nullopt, outline(kTan))));
  library.add("log.instructions",
              std::make_shared<rt::StaticTextCharacter>(textBox(kMessageAt, kInstructionsBox, kMessageLook),
                                                        "Запоминай зверюшек,\rа затем нажимай на \nних.\r"));

  struct Message {
    const char* label;
    const char* text;
  };
  static constexpr Message kMessages[] = {
      {kCorrectLabel, "Верно!\r"},
      {kLossLabel, "Не верно =(\r"},
      {kNewLevelLabel, "Новый уровень!\r"},
      {kNewBestLabel, "Новый рекорд!\r"},
  };

  static_assert(kInstructionsFrame == 1, "the instructions come first, the messages after them");
  std::vector<rt::FrameDef> frames{
      {"", {rt::FrameAction::place(1, "log.tallBorder"), rt::FrameAction::place(2, "log.instructions", kMessageAt)}}};
  for (const auto& m : kMessages) {
    const std::string id = std::string("log.") + m.label;
    library.add(id, std::make_shared<rt::StaticTextCharacter>(textBox(kMessageAt, kMessageBox, kMessageLook), m.text));
    rt::FrameDef frame{m.label, {rt::FrameAction::remove(2), rt::FrameAction::place(2, id, kMessageAt)}};
    // The short border takes the tall one's place once and then stays.
    if (frames.size() == 1) frame.actions.insert(frame.actions.begin(), rt::FrameAction::replace(1, "log.shortBorder"));
    frames.push_back(std::move(frame));
  }
  library.add("Symbol9_9", std::make_shared<rt::ClipCharacter>("Symbol9_9", std::move(frames)));
}

}  // namespace movie

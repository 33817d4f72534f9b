// Every caption of the movie, in the shipped caption font, fits its box:
// on the lines it is written on (plus the empty line after its final
// break), within the box's width less the gutters, and, line spacing
// included, within the box's height.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "runtime/renderer.hpp"

namespace {

struct Caption {
  const char* text;  // exactly as stored, final line break included
  double size;
  double boxWidth, boxHeight;
  int linesShown;
};

const Caption kCaptions[] = {
    {"Дорвелинка\r", 115, 778.1, 95.05, 1},
    {"Новая игра\r", 70, 384.1, 59.6, 1},
    {"Меню\r", 70, 384.1, 59.6, 1},
    {"Продолжить\r", 70, 386.4, 59.6, 1},
    {"Продолжить\r", 70, 385.3, 59.6, 1},  // the Continue button's shadow copy
    {"Рекорд:\r", 52, 287.8, 45.45, 1},
    {"оЧки:\r", 85, 258.6, 71.4, 1},
    {"Рекорд:\r", 85, 318.15, 71.4, 1},
    {"Запоминай зверюшек,\rа затем нажимай на \nних.\r", 45, 440.75, 115.3, 3},
    {"Верно!\r", 45, 442.05, 39.9, 1},
    {"Не верно =(\r", 45, 442.05, 39.9, 1},
    {"Новый уровень!\r", 45, 442.05, 39.9, 1},
    {"Новый рекорд!\r", 45, 442.05, 39.9, 1},
};

// Labels that share a line with a score field to their right: the label's
// text must end before the field's text begins.
struct LabelBeside {
  const char* text;
  double size;
  double textLeft;   // the label's placement point
  double fieldLeft;  // the score field's placement point
};

const LabelBeside kLabels[] = {
    {"Рекорд:\r", 52, 361.95, 532.05},  // main menu
    {"оЧки:\r", 85, 9.95, 189.9},       // game screen, score
    {"Рекорд:\r", 85, 502.95, 777.7},   // game screen, best score
};

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<rt::FontLibrary> captionFont() {
  static auto bytes = readFile(DORV_SOURCE_DIR "/movie/assets/fonts/dorvelinka-caption.otf");
  return std::make_shared<rt::FontLibrary>(std::vector<rt::FontFile>{{"dorvelinka-caption.otf", bytes}});
}

rt::TextBox captionBox(double size, double width, double height) {
  rt::TextBox box;
  box.box = {0, 0, width, height};
  box.format.font = "Dorvelinka Caption";
  box.format.size = size;
  box.format.align = rt::TextAlign::Center;
  return box;
}

TEST(CaptionFit, EveryCaptionFitsItsBox) {
  auto fonts = captionFont();
  ASSERT_TRUE(fonts->hasFamily("Dorvelinka Caption"));
  rt::Renderer renderer(fonts);

  for (const Caption& c : kCaptions) {
    SCOPED_TRACE(c.text);
    rt::TextBox box = captionBox(c.size, c.boxWidth, c.boxHeight);
    box.wordWrap = true;  // a caption too wide for its box would wrap and show
    const double room = c.boxWidth - 2 * rt::TextBox::kGutter;

    rt::TextMetrics whole = renderer.measure(box, c.text);
    EXPECT_EQ(whole.lines, c.linesShown + 1);
    EXPECT_LE(whole.width, room);

    std::string shown(c.text);
    shown.pop_back();  // the final break's empty line draws nothing
    rt::TextMetrics drawn = renderer.measure(box, shown);
    EXPECT_LE(drawn.height + 2 * rt::TextBox::kGutter, c.boxHeight);
  }
}

TEST(CaptionFit, LabelsEndBeforeTheScoreBesideThem) {
  rt::Renderer renderer(captionFont());
  for (const LabelBeside& l : kLabels) {
    SCOPED_TRACE(l.text);
    rt::TextMetrics m = renderer.measure(captionBox(l.size, 1000, 100), l.text);
    EXPECT_LT(l.textLeft + m.width, l.fieldLeft);
  }
}

}  // namespace

// The animal pictures as the movie embeds them. Each clip swaps three
// pictures of one head in a 200 x 200 square, so all three must be that
// size, see-through around the head, and keep the head inside its area.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface loadPicture(const std::string& name) {
  const std::string path = std::string(DORV_SOURCE_DIR) + "/movie/assets/animals/" + name + ".png";
  return Surface(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
}

std::uint8_t alphaAt(cairo_surface_t* surface, int x, int y) {
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const std::uint32_t*>(row)[x] >> 24;
}

struct Box {
  int x0, y0, x1, y1;  // inclusive
};

struct HeadArea {
  const char* animal;
  Box area;
};

const HeadArea kHeads[] = {
    {"cat", {14, 22, 191, 176}},
    {"lion", {16, 7, 181, 181}},
    {"dog", {33, 15, 160, 176}},
    {"cow", {12, 5, 180, 180}},
};

void PrintTo(const HeadArea& head, std::ostream* os) { *os << head.animal; }

const char* const kLooks[] = {"neutral", "eyes_shut", "mouth_open"};

class AnimalPictures : public testing::TestWithParam<HeadArea> {};

TEST_P(AnimalPictures, AreThreeDistinctHeadsInsideTheirArea) {
  const HeadArea& head = GetParam();
  Surface pictures[3] = {{nullptr, &cairo_surface_destroy},
                         {nullptr, &cairo_surface_destroy},
                         {nullptr, &cairo_surface_destroy}};
  for (int i = 0; i < 3; ++i) {
    const std::string name = std::string(head.animal) + "_" + kLooks[i];
    SCOPED_TRACE(name);
    pictures[i] = loadPicture(name);
    cairo_surface_t* s = pictures[i].get();
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(s), 200);
    ASSERT_EQ(cairo_image_surface_get_height(s), 200);
    ASSERT_EQ(cairo_image_surface_get_format(s), CAIRO_FORMAT_ARGB32);
    cairo_surface_flush(s);

    for (auto [x, y] : {std::pair{0, 0}, {199, 0}, {0, 199}, {199, 199}}) {
      EXPECT_EQ(alphaAt(s, x, y), 0) << "corner " << x << "," << y;
    }
    Box drawn{200, 200, -1, -1};
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (alphaAt(s, x, y) != 0) {
          drawn = {std::min(drawn.x0, x), std::min(drawn.y0, y), std::max(drawn.x1, x),
                   std::max(drawn.y1, y)};
        }
      }
    }
    const Box& a = head.area;
    EXPECT_GE(drawn.x0, a.x0);
    EXPECT_GE(drawn.y0, a.y0);
    EXPECT_LE(drawn.x1, a.x1);
    EXPECT_LE(drawn.y1, a.y1);
    // The head fills its area, not a corner of it.
    EXPECT_GE(drawn.x1 - drawn.x0, (a.x1 - a.x0) * 9 / 10);
    EXPECT_GE(drawn.y1 - drawn.y0, (a.y1 - a.y0) * 9 / 10);
  }

  const std::size_t bytes = std::size_t(cairo_image_surface_get_stride(pictures[0].get())) * 200;
  for (int i = 0; i < 3; ++i) {
    for (int j = i + 1; j < 3; ++j) {
      EXPECT_NE(std::memcmp(cairo_image_surface_get_data(pictures[i].get()),
                            cairo_image_surface_get_data(pictures[j].get()), bytes),
                0)
          << kLooks[i] << " and " << kLooks[j] << " are the same picture";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachAnimal, AnimalPictures, testing::ValuesIn(kHeads),
                         [](const auto& info) { return std::string(info.param.animal); });

// The cow's clip stacks neutral, eyes shut and mouth open. The top picture
// is see-through at the left end of the mouth, and the closed lip below
// must show there: the stack has no hole in the muzzle.
TEST(CowPictures, StackShowsTheClosedLipThroughTheMouthWindow) {
  const Box window{75, 158, 95, 175};
  Surface stack(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200), &cairo_surface_destroy);
  cairo_t* cr = cairo_create(stack.get());
  for (const char* look : kLooks) {
    Surface picture = loadPicture(std::string("cow_") + look);
    ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(picture.get());
    if (std::string(look) == "mouth_open") {
      for (int y = window.y0; y <= window.y1; ++y) {
        for (int x = window.x0; x <= window.x1; ++x) {
          ASSERT_EQ(alphaAt(picture.get(), x, y), 0) << "mouth_open at " << x << "," << y;
        }
      }
    }
    cairo_set_source_surface(cr, picture.get(), 0, 0);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(stack.get());
  // The muzzle's outline curves up near the window's bottom corners.
  for (int y = window.y0; y <= 172; ++y) {
    for (int x = window.x0; x <= window.x1; ++x) {
      ASSERT_EQ(alphaAt(stack.get(), x, y), 255) << "hole in the stack at " << x << "," << y;
    }
  }
}

}  // namespace

// The four animal clips. Each shows one 200 x 200 picture at its origin;
// the animation is which picture shows on which frame. The cat, lion and
// dog keep one object at depth 1 and swap its picture; the cow swaps once,
// on frame 2, to all three pictures stacked at depth 3.
#include <initializer_list>

#include "movie/characters.hpp"
#include "movie/frames.hpp"
#include "movie/build_steps.hpp"
#include "movie/pictures.hpp"

namespace movie {

namespace {

enum class Look { Neutral, EyesShut, MouthOpen };

const char* lookName(Look look) {
  switch (look) {
    case Look::Neutral: return "neutral";
    case Look::EyesShut: return "eyes_shut";
    case Look::MouthOpen: return "mouth_open";
  }
  return "";
}

// From which frame on a picture shows, until the next run.
struct Run {
  int firstFrame;
  Look look;
};

struct Animal {
  const char* className;
  const char* picturePrefix;
  int frames;
  std::initializer_list<Run> runs;  // empty for the cow, whose frames are special
};

std::string pictureId(const Animal& a, Look look) { return std::string(a.className) + "." + lookName(look); }

// Neutral, eyes shut, mouth open: the stacking order of the cow's picture.
using Pictures = std::vector<std::shared_ptr<const rt::BitmapData>>;

Pictures addPictures(rt::Library& library, const Animal& a) {
  Pictures pictures;
  for (Look look : {Look::Neutral, Look::EyesShut, Look::MouthOpen}) {
    pictures.push_back(animalPicture(a.picturePrefix, lookName(look)));
    library.add(pictureId(a, look), std::make_shared<rt::BitmapCharacter>(pictures.back()));
  }
  return pictures;
}

std::vector<rt::FrameDef> swappingFrames(const Animal& a) {
  std::vector<rt::FrameDef> frames(a.frames);
  for (const Run& r : a.runs) {
    auto& actions = frames[r.firstFrame - 1].actions;
    if (r.firstFrame == 1)
      actions.push_back(rt::FrameAction::place(1, pictureId(a, r.look)));
    else
      actions.push_back(rt::FrameAction::replace(1, pictureId(a, r.look)));
  }
  return frames;
}

}  // namespace

void addAnimals(rt::Library& library) {
  using L = Look;
  const Animal cat{"Cft_6", "cat", kCatLastFrame,
                   {{1, L::Neutral}, {7, L::EyesShut}, {11, L::MouthOpen}, {14, L::Neutral}}};
  const Animal lion{"Symbol6_10", "lion", kLionLastFrame,
                    {{1, L::Neutral}, {2, L::MouthOpen}, {14, L::EyesShut}, {19, L::MouthOpen}, {22, L::EyesShut},
                     {25, L::MouthOpen}, {31, L::EyesShut}, {33, L::MouthOpen}, {35, L::EyesShut},
                     {37, L::MouthOpen}}};
  const Animal dog{"Symbol7_7", "dog", kDogLastFrame,
                   {{1, L::Neutral}, {2, L::EyesShut}, {4, L::MouthOpen}, {7, L::EyesShut}, {10, L::MouthOpen},
                    {14, L::Neutral}}};
  for (const Animal* a : {&cat, &lion, &dog}) {
    addPictures(library, *a);
    library.add(a->className, std::make_shared<rt::ClipCharacter>(a->className, swappingFrames(*a)));
  }

  const Animal cow{"Symbol8_8", "cow", kCowLastFrame, {}};
  const std::string stacked = std::string(cow.className) + ".stacked";
  library.add(stacked, std::make_shared<rt::StackedBitmapCharacter>(addPictures(library, cow)));
  std::vector<rt::FrameDef> cowFrames(cow.frames);
  cowFrames[0].actions = {rt::FrameAction::place(1, pictureId(cow, L::Neutral))};
  cowFrames[1].actions = {rt::FrameAction::remove(1), rt::FrameAction::place(3, stacked)};
  library.add(cow.className, std::make_shared<rt::ClipCharacter>(cow.className, std::move(cowFrames)));
}

}  // namespace movie

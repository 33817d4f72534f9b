#pragma once
// The root timeline: the game's four screens (splash, loading, main menu,
// game screen), all of the game state, and every handler of the game.
// Members stay in the order the movie's code declares them.
#include <memory>

#include "runtime/event.hpp"
#include "runtime/movie_clip.hpp"
#include "runtime/shared_object.hpp"
#include "runtime/sound.hpp"
#include "runtime/text.hpp"
#include "runtime/timer.hpp"
#include "runtime/value.hpp"

namespace game {

class MainTimeline : public rt::MovieClip {
 public:
  MainTimeline();
  std::string className() const override { return "MainTimeline"; }
  const rt::FieldTable* displayFields() const override;

  // Display fields: bound by the timeline to the objects of the root frame
  // on show; the game never assigns them.
  std::shared_ptr<rt::MovieClip> ads;          // advertisement panel, frame 2 on
  std::shared_ptr<rt::MovieClip> log;          // message box (game screen)
  std::shared_ptr<rt::MovieClip> newGame;      // New game button (menu)
  std::shared_ptr<rt::MovieClip> korova;       // cow, animal 3 (game screen)
  std::shared_ptr<rt::TextField> n_score;      // score field (game screen)
  std::shared_ptr<rt::MovieClip> Continue;     // Continue button (menu)
  std::shared_ptr<rt::MovieClip> menu;         // Menu button (game screen)
  std::shared_ptr<rt::MovieClip> dog;          // dog, animal 2 (game screen)
  std::shared_ptr<rt::TextField> max_score;    // best-score field of the screen on show
  std::shared_ptr<rt::MovieClip> cat;          // cat, animal 0 (game screen)
  std::shared_ptr<rt::MovieClip> movra;        // splash cover; nothing reads it
  std::shared_ptr<rt::MovieClip> lion;         // lion, animal 1 (game screen)
  std::shared_ptr<rt::SharedObject> gamevars;  // the persistent store
  rt::Value contin;                            // continue mark: restore the saved game

  void newGameF(rt::MouseEvent&);
  void newGamef2(rt::MouseEvent&);
  void newGamef3(rt::MouseEvent&);
  void Continuef2(rt::MouseEvent&);
  void Continuef3(rt::MouseEvent&);
  void Continuef(rt::MouseEvent&);

  rt::Value vspishki;  // the sequence, an Array of animal indices (first `faza` used)
  rt::Value score;
  rt::Value faza;      // sequence length
  rt::Value gFaza;     // position: animals shown so far, or the next one expected
  rt::Value i;         // loop counter of generateSequence
  std::shared_ptr<rt::Timer> timer;  // the show timer
  rt::Value regim;     // game phase: "See" or "Repeat"

  void game(rt::TimerEvent&);
  // Shows one animal: plays its clip from frame 1 and its voice. Only an
  // index strictly equal to the number 0, 1, 2 or 3 selects an animal
  // (cat, lion, dog, cow); anything else shows nothing. Returns undefined.
  rt::Value perecluchatel(const rt::Value& animal);
  // The instance name of an animal's clip ("cat", "lion", "dog", "korova")
  // for an index loosely equal to 0, 1, 2 or 3 (so "2" is the dog);
  // undefined for anything else. Click compares a tapped clip's name with it.
  rt::Value kkkk(const rt::Value& animal);
  rt::Value Click(rt::MouseEvent&);

  std::shared_ptr<rt::Sound> s1;  // cat's voice
  std::shared_ptr<rt::Sound> s2;  // lion's voice
  std::shared_ptr<rt::Sound> s3;  // dog's voice
  std::shared_ptr<rt::Sound> s4;  // cow's voice

  void menuF(rt::MouseEvent&);
  void menuf2(rt::MouseEvent&);
  void menuf3(rt::MouseEvent&);

  // Steps that more than one script or handler takes.
  void showBestScore();
  void removeMenuListeners();
  void generateSequence();

 private:
  void frame1();
  void frame2();
  void frame3();
  void frame4();

  // The store's `data`, read afresh at every use.
  const std::shared_ptr<rt::DynamicObject>& stored() const { return gamevars->data(); }
  // `vspishki[index]`: undefined where there is no such element.
  rt::Value sequenceAt(const rt::Value& index) const {
    auto array = vspishki.as<rt::Array>();
    return array ? array->get(index) : rt::Value::undefined();
  }
  void showMessage(const char* label) { log->gotoAndStop(label); }
  void rearmShowTimer() {
    timer->reset();
    timer->start();
  }

  // A saved length beyond kMaxSequenceLength is reported once per run, not
  // at every sequence built from it.
  bool lengthBeyondLimitReported_ = false;
};

}  // namespace game

#pragma once
// The advertisement panel (instance `ads` on the root): a native web view
// strip at the bottom of the stage with a close button above its right end.
// Hidden while the page loads off stage; every finished load shows it; the
// close button hides it and starts a one-shot re-show timer. The web view
// never leaves the advertisement page: other locations go to the system
// browser. Members stay in the order the movie's code declares them.
#include <memory>

#include "runtime/event.hpp"
#include "runtime/movie_clip.hpp"
#include "runtime/stage_web_view.hpp"
#include "runtime/timer.hpp"

namespace adpanel {

class Symbol4_2 : public rt::MovieClip {
 public:
  Symbol4_2();
  std::string className() const override { return "Symbol4_2"; }
  const rt::FieldTable* displayFields() const override;

  std::shared_ptr<rt::MovieClip> closeBT;      // the close button, bound by the timeline
  std::shared_ptr<rt::StageWebView> adBlock;   // shows the advertisement page
  std::shared_ptr<rt::Timer> timerAI;          // the re-show timer

  void createAdBlock();
  void onKey(rt::Event&);
  void closeBTf2(rt::MouseEvent&);
  void AI(rt::TimerEvent&);
  void handler_LocationChanging(rt::LocationChangeEvent& event);

 private:
  void frame1();
  // The panel moves only through the root's `ads`, looked up afresh each time.
  void showPanel();
  void hidePanel();
  void moveThroughRoot(double y);
};

}  // namespace adpanel

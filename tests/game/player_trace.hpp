#pragma once
// A trace of what a player observes, stamped with virtual time: the root
// frame entered, the message on screen, an animal starting its animation, a
// voice starting, the score and best-score texts, keys written to the
// store, and each flush (as the store's backend saw it) with what the
// device then holds. Changes are seen
// by comparing snapshots after every moment something ran (each due time
// of the event loop, each tap), so a line names the moment, not the order
// within it.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/support/program_session.hpp"

namespace game_test {

class PlayerTrace {
 public:
  // Made right after the session started: the first line is root frame 1.
  PlayerTrace(ProgramSession& session, const rt::MemoryStoreBackend& device)
      : s_(session), device_(device) {
    lastWrites_ = device_.writes;
    // What the device held before this run: only changes to it are news.
    const nlohmann::json held = readStore(device_);
    for (const auto& [key, value] : held.items())
      last_.store[key] = value.is_number() ? rt::numberToString(value.get<double>()) : value.dump();
    look(false);
  }

  std::vector<std::string> lines;
  // Animals started by the show timer in the latest showing, in order,
  // and how many showings have begun.
  std::vector<int> showing;
  std::size_t showings = 0;

  // Runs the program for `ms` of virtual time, looking after every step.
  void wait(double ms) {
    rt::EventLoop& loop = s_.p().player->loop();
    const rt::Micros until = loop.now() + rt::Micros(std::llround(ms * 1000));
    while (auto due = loop.nextDue()) {
      if (*due > until) break;
      loop.advanceTo(s_.p().clock, *due);
      look(/*byTap=*/false);
    }
    loop.advanceTo(s_.p().clock, until);
    look(false);
  }

  void tap(const std::string& name) {
    tappedSinceShowing_ = true;
    s_.tap(name);
    look(true);
  }

  void note(const std::string& text) { lines.push_back(stamp() + "  " + text); }

 private:
  struct Snapshot {
    int rootFrame = 0;
    const void* box = nullptr;
    std::string message;
    const void* animals[4] = {};
    bool playing[4] = {};
    std::size_t voices = 0;
    const void* scoreField = nullptr;
    std::string score;
    const void* bestField = nullptr;
    std::string best;
    std::map<std::string, std::string> store;
  };

  Snapshot snapshot() {
    Snapshot n;
    game::MainTimeline& r = s_.root();
    n.rootFrame = r.currentFrame();
    n.voices = s_.voices();
    if (n.rootFrame == game::GAME_FRAME) {
      n.box = r.log.get();
      n.message = s_.message();
      for (int a = 0; a < 4; ++a) {
        n.animals[a] = s_.animal(a).get();
        n.playing[a] = s_.animal(a)->isPlaying();
      }
      n.scoreField = r.n_score.get();
      n.score = r.n_score->text();
    }
    if (n.rootFrame >= game::MENU_FRAME) {
      n.bestField = r.max_score.get();
      n.best = r.max_score->text();
    }
    if (!r.gamevars) n.store = last_.store;  // not opened yet
    else
      for (const auto& [key, value] : r.gamevars->data()->properties()) n.store[key] = value.toString();
    return n;
  }

  std::string stamp() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%9.3f", double(s_.p().now()) / 1000.0);
    return buf;
  }

  void look(bool byTap) {
    Snapshot n = snapshot();
    const Snapshot& o = last_;
    if (n.rootFrame != o.rootFrame) note("root " + std::to_string(n.rootFrame));
    if (n.box && (n.box != o.box || n.message != o.message)) note("message " + n.message);
    for (int a = 0; a < 4; ++a) {
      bool started = n.playing[a] && (n.animals[a] != o.animals[a] || !o.playing[a]);
      if (!started) continue;
      note(std::string(kAnimals[a]) + " plays");
      if (!byTap) {
        if (tappedSinceShowing_ || showing.empty()) {
          showing.clear();
          ++showings;
        }
        tappedSinceShowing_ = false;
        showing.push_back(a);
      }
    }
    const auto& starts = s_.p().sink->starts();
    for (std::size_t v = o.voices; v < n.voices; ++v) note("voice " + starts[v].label);
    if (n.scoreField && (n.scoreField != o.scoreField || n.score != o.score)) note("score " + n.score);
    if (n.bestField && (n.bestField != o.bestField || n.best != o.best)) note("best " + n.best);
    std::string written;
    for (const auto& [key, value] : n.store) {
      auto was = o.store.find(key);
      if (was == o.store.end() || was->second != value) written += " " + key + "=" + value;
    }
    if (!written.empty()) note("store" + written);
    if (device_.writes != lastWrites_) note("flush " + readStore(device_).dump());
    lastWrites_ = device_.writes;
    last_ = std::move(n);
  }

  ProgramSession& s_;
  const rt::MemoryStoreBackend& device_;
  Snapshot last_;
  std::size_t lastWrites_ = 0;
  bool tappedSinceShowing_ = false;
};

}  // namespace game_test

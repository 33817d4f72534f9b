#include "player.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "audio_engine.hpp"
#include "shared_object.hpp"

namespace rt {
namespace {
thread_local Player* currentPlayer = nullptr;

// Lets the player's owner keep a handle on the sink it gave (tests read
// what a capture sink heard).
class SharedSink : public AudioSink {
 public:
  explicit SharedSink(std::shared_ptr<AudioSink> s) : sink_(std::move(s)) {}
  void voiceStarted(const std::string& label, std::uint64_t tick, const std::shared_ptr<const Pcm>& pcm) override {
    sink_->voiceStarted(label, tick, pcm);
  }

 private:
  std::shared_ptr<AudioSink> sink_;
};

std::shared_ptr<Stage> makeStage(const Library& lib) {
  const auto& p = lib.stage();
  return std::make_shared<Stage>(p.width, p.height, p.frameRate, p.color);
}
}  // namespace

Player* Player::current() { return currentPlayer; }

Player::Player(PlayerConfig config)
    : config_(std::move(config)),
      stage_(makeStage(*config_.library)),
      loop_(*config_.clock),
      pointer_(*stage_),
      store_(std::make_unique<SharedObjectStore>(config_.storeDirectory)),
      audio_(std::make_unique<AudioEngine>()) {
  if (config_.audioSink) audio_->setSink(std::make_unique<SharedSink>(config_.audioSink));
  previous_ = currentPlayer;
  currentPlayer = this;
  EventDispatcher::setOwnerInScope(this);  // what runs from now on is ours
  audio_->makeCurrent();
  audio_->setFrameTickSource([this] { return ticks_; });
  auto lib = config_.library;
  auto classes = config_.classes;
  audio_->setBindingLookup([lib, classes](std::type_index type) {
    return lib->sound(classes->nameOf(type));
  });
  pointer_.setCoveredTest([](double x, double y) {
    for (StageWebView* v : StageWebView::liveViews())
      if (v->coversPoint(x, y)) return true;
    return false;
  });
}

Player::~Player() {
  // Break the cycles between the display tree, timers and their handlers
  // (listeners hold their objects strongly), then let the tree go. Only
  // what is ours: everything on our stage, and every object made while we
  // were the running player (timers, web views, objects off the stage).
  // Another player's objects, and those made outside any, keep theirs.
  std::vector<std::shared_ptr<DisplayObject>> onStage;
  forEachInDisplayOrder(*stage_, [&](DisplayObject& o) {
    if (auto alive = o.weak_from_this().lock()) onStage.push_back(std::static_pointer_cast<DisplayObject>(alive));
  });
  for (auto& o : onStage) o->removeAllListeners();
  onStage.clear();
  EventDispatcher::releaseListenersOf(this);
  if (root_) stage_->removeChild(root_);
  root_.reset();
  // A view kept alive past its player (its listeners hold their owner) must
  // not keep covering the pointer of the next player's stage.
  for (StageWebView* v : StageWebView::liveViews())
    if (v->stage() == stage_.get()) v->setStage(nullptr);
  audio_->clearCurrent();
  if (currentPlayer == this) currentPlayer = previous_;
  if (EventDispatcher::ownerInScope() == this) EventDispatcher::setOwnerInScope(previous_);
}

Micros Player::frameDuration() const { return Micros(1'000'000 / stage_->frameRate()); }

void Player::start() {
  auto symbol = config_.library->clip(config_.library->root());
  if (!symbol) {
    std::cerr << "runtime: the movie has no root timeline\n";
    return;
  }
  root_ = symbol->construct(*config_.library, *config_.classes);
  stage_->placeAtDepth(0, root_);
  MovieClip::ScriptQueue q;
  root_->enterFirstFrame(q);
  MovieClip::runScripts(q);
  startTime_ = loop_.now();
  scheduleTick();
}

Micros Player::tickTime(std::uint64_t k) const {
  // Computed afresh for each tick, so no rounding builds up.
  return startTime_ + Micros(double(k) * 1'000'000.0 / stage_->frameRate());
}

void Player::scheduleTick() {
  std::uint64_t next = ticks_ + 1;
  // Late and still changing nothing: the loop slept past the ticks before
  // the task that woke it, and they were all alike. Go on from the grid
  // point at or after that task (or now, whichever is earlier).
  const Micros now = loop_.now();
  if (tickTime(next) < now && !frameTickWanted()) {
    Micros resume = now;
    if (auto due = loop_.nextDue(); due && *due < resume) resume = *due;
    const double k = std::ceil(double(resume - startTime_) * stage_->frameRate() / 1'000'000.0);
    next = std::max<std::uint64_t>(next, k > 1 ? std::uint64_t(k) - 1 : 1);
    while (tickTime(next) < resume) ++next;
    ticks_ = next - 1;
  }
  loop_.scheduleLazy(
      tickTime(next),
      [this] {
        // The next tick comes even when this one ends in a handler's error.
        struct Next {
          Player* player;
          ~Next() { player->scheduleTick(); }
        } next{this};
        frameTick();
      },
      [this] { return frameTickWanted(); });
}

bool Player::frameTickWanted() {
  if (pointer_.refreshChanges()) return true;
  bool moves = false;
  forEachInDisplayOrder(*stage_, [&](DisplayObject& o) {
    if (auto* c = dynamic_cast<MovieClip*>(&o); c && c->advancesOnTick()) moves = true;
  });
  return moves;
}

void Player::frameTick() {
  ++ticks_;
  std::vector<std::shared_ptr<MovieClip>> clips;
  forEachInDisplayOrder(*stage_, [&](DisplayObject& o) {
    if (auto* c = dynamic_cast<MovieClip*>(&o))
      clips.push_back(std::static_pointer_cast<MovieClip>(c->shared_from_this()));
  });
  MovieClip::ScriptQueue q;
  for (auto& c : clips)
    if (c->isPlaying() && c->stage()) c->advance(q);
  MovieClip::runScripts(q);
  pointer_.refresh();
}

void navigateToURL(const URLRequest& request, const Value&) {
  Player* p = Player::current();
  if (!p || !p->launcher()) return;
  p->launcher()->open(request.url);
}

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name, const Value&, bool) {
  Player* p = Player::current();
  if (!p) return nullptr;
  return p->sharedObjects().getLocal(name);
}

}  // namespace rt

#include "runtime/player.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/audio_engine.hpp"
#include "runtime/diagnostics.hpp"

namespace rt {
namespace {
std::shared_ptr<Stage> makeStage(const Library& lib) {
  const auto& p = lib.stage();
  return std::make_shared<Stage>(p.width, p.height, p.frameRate, p.color);
}
}  // namespace

Player::Player(PlayerConfig config)
    : config_(std::move(config)),
      services_(std::make_shared<Services>(config_)),
      running_(services_),
      stage_(makeStage(*config_.library)),
      pointer_(*stage_) {
  AudioEngine& audio = services_->audio();
  audio.setFrameTickSource([this] { return ticks_; });
  auto lib = config_.library;
  auto classes = config_.classes;
  audio.setBindingLookup([lib, classes](std::type_index type) {
    return lib->sound(classes->nameOf(type));
  });
  pointer_.setCoveredTest([this](double x, double y) {
    for (StageWebView* v : services_->webViews())
      if (v->coversPoint(x, y)) return true;
    return false;
  });
}

Player::~Player() {
  // Break the cycles between the display tree, timers and their handlers
  // (listeners hold their objects strongly), then let the tree go. Only
  // what is ours: everything on our stage, and every object made while we
  // were the running player (timers, web views, objects off the stage,
  // all recorded with our services).
  // Another player's objects, and those made outside any, keep theirs.
  // Our services stop being the running ones when running_ ends, after
  // this; other players may have started and ended meanwhile, in any order.
  std::vector<std::shared_ptr<DisplayObject>> onStage;
  forEachInDisplayOrder(*stage_, [&](DisplayObject& o) {
    if (auto alive = o.weak_from_this().lock()) onStage.push_back(std::static_pointer_cast<DisplayObject>(alive));
  });
  for (auto& o : onStage) o->removeAllListeners();
  onStage.clear();
  services_->releaseListeners();
  if (root_) stage_->removeChild(root_);
  root_.reset();
  // A view kept alive past its player (its listeners hold their owner) must
  // not keep covering the pointer of the next player's stage.
  for (StageWebView* v : services_->webViews())
    if (v->stage() == stage_.get()) v->setStage(nullptr);
}


void Player::start() {
  auto symbol = config_.library->clip(config_.library->root());
  if (!symbol) {
    services_->diagnostics().say("runtime: the movie has no root timeline");
    return;
  }
  root_ = symbol->construct(*config_.library, *config_.classes);
  stage_->placeAtDepth(0, root_);
  MovieClip::ScriptQueue q;
  root_->enterFirstFrame(q);
  MovieClip::runScripts(q);
  startTime_ = services_->loop().now();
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
  const Micros now = services_->loop().now();
  if (tickTime(next) < now && !frameTickWanted()) {
    Micros resume = now;
    if (auto due = services_->loop().nextDue(); due && *due < resume) resume = *due;
    const double k = std::ceil(double(resume - startTime_) * stage_->frameRate() / 1'000'000.0);
    next = std::max<std::uint64_t>(next, k > 1 ? std::uint64_t(k) - 1 : 1);
    while (tickTime(next) < resume) ++next;
    ticks_ = next - 1;
  }
  services_->loop().scheduleLazy(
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

}  // namespace rt

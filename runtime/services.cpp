#include "runtime/services.hpp"

#include <algorithm>
#include <utility>

#include "runtime/audio_engine.hpp"
#include "runtime/diagnostics.hpp"
#include "runtime/event_dispatcher.hpp"
#include "runtime/navigate.hpp"
#include "runtime/random_source.hpp"
#include "runtime/shared_object.hpp"
#include "runtime/stage_web_view.hpp"

namespace rt {
namespace {
// The newest scope alive on this thread; the scopes link to each other,
// and each leaves the chain when it ends, wherever it stands, so the newest
// is always a live one. A plain pointer, not a container: players kept in
// statics end after this thread's own objects are destroyed at exit.
thread_local const Services::Scope* newestScope = nullptr;

// Lets the owner keep a handle on the sink it gave (tests read what a
// capture sink heard).
class SharedSink : public AudioSink {
 public:
  explicit SharedSink(std::shared_ptr<AudioSink> s) : sink_(std::move(s)) {}
  void voiceStarted(const std::string& label, std::uint64_t tick, const std::shared_ptr<const Pcm>& pcm) override {
    sink_->voiceStarted(label, tick, pcm);
  }

 private:
  std::shared_ptr<AudioSink> sink_;
};
}  // namespace

Services::Services(const ServicesConfig& config)
    : clock_(*config.clock),
      loop_(clock_),
      diagnostics_(config.diagnostics ? config.diagnostics : std::make_shared<StderrDiagnostics>()),
      stores_(std::make_unique<SharedObjectStore>(
          config.store ? config.store : std::make_shared<MemoryStoreBackend>(), diagnostics_)),
      audio_(std::make_unique<AudioEngine>()),
      webViewFactory_(config.webViews),
      launcher_(config.launcher),
      random_(config.random ? config.random : std::make_shared<RandomSource>()) {
  if (config.audioSink) audio_->setSink(std::make_unique<SharedSink>(config.audioSink));
}

Services::~Services() = default;

Services* Services::running() { return newestScope ? &newestScope->services() : nullptr; }

Services::Scope::Scope(std::shared_ptr<Services> services)
    : services_(std::move(services)), older_(newestScope) {
  if (older_) older_->newer_ = this;
  newestScope = this;
}

Services::Scope::~Scope() {
  if (older_) older_->newer_ = newer_;
  if (newer_)
    newer_->older_ = older_;
  else
    newestScope = older_;
}

void Services::releaseListeners() {
  // Dropping listeners destroys objects (and so dispatchers, which leave
  // the registry): take the list first, and touch only those still alive.
  std::vector<std::pair<EventDispatcher*, std::weak_ptr<Object>>> all;
  all.reserve(dispatchers_.size());
  for (EventDispatcher* d : dispatchers_) all.emplace_back(d, d->weak_from_this());
  for (auto& [d, w] : all)
    if (auto alive = w.lock()) d->removeAllListeners();
}

}  // namespace rt

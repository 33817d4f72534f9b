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
// The scopes alive on this thread, oldest first. Each leaves when it ends,
// wherever it stands, so the last one is always a live one.
thread_local std::vector<const Services::Scope*> scopes;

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

Services* Services::running() { return scopes.empty() ? nullptr : &scopes.back()->services(); }

Services::Scope::Scope(std::shared_ptr<Services> services) : services_(std::move(services)) {
  scopes.push_back(this);
}

Services::Scope::~Scope() { std::erase(scopes, this); }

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

#include "runtime/services.hpp"

#include "runtime/audio_engine.hpp"
#include "runtime/navigate.hpp"
#include "runtime/shared_object.hpp"
#include "runtime/stage_web_view.hpp"

namespace rt {
namespace {
thread_local Services* runningServices = nullptr;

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

Services::Services(Clock& clock, std::shared_ptr<StoreBackend> store, std::shared_ptr<AudioSink> audioSink,
                   std::shared_ptr<WebViewBackendFactory> webViews, std::shared_ptr<BrowserLauncher> launcher)
    : clock_(clock),
      loop_(clock),
      stores_(std::make_unique<SharedObjectStore>(store ? std::move(store)
                                                        : std::make_shared<MemoryStoreBackend>())),
      audio_(std::make_unique<AudioEngine>()),
      webViewFactory_(std::move(webViews)),
      launcher_(std::move(launcher)) {
  if (audioSink) audio_->setSink(std::make_unique<SharedSink>(std::move(audioSink)));
}

Services::~Services() {
  uninstall();
  // A view that outlives us (its listeners may hold it) has nothing left
  // to post its news to.
  for (StageWebView* v : webViews_) v->services_ = nullptr;
}

Services* Services::running() { return runningServices; }

void Services::install() {
  if (runningServices == this) return;
  previous_ = runningServices;
  runningServices = this;
}

void Services::uninstall() {
  if (runningServices == this) runningServices = previous_;
}

}  // namespace rt

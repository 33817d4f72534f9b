#pragma once
// What the platform gives a running program, gathered in one place: the
// clock and the event loop on it, the named stores on their backend, sound,
// web views and the system browser. The player owns one Services and
// everything it makes reaches the platform through it.
//
// The language's API makes such things without naming a player
// (`new Timer(...)`, `SharedObject.getLocal(name)`, `new Sound()`,
// `navigateToURL(...)`), so there is one, and only one, hidden lookup:
// Services::running(), the services of the player whose scripts run on
// this thread. A player installs its services when it is made and puts back
// the ones before when it ends (players nest, as tests make them). What is
// made keeps what it found: a timer its loop, a web view its services, and
// every event dispatcher the services it was made under, so that a player
// ending can cut the listener cycles of exactly its own objects.
#include <memory>
#include <vector>

#include "runtime/clock.hpp"
#include "runtime/event_loop.hpp"

namespace rt {

class AudioEngine;
class AudioSink;
class BrowserLauncher;
class SharedObjectStore;
class StageWebView;
class StoreBackend;
class WebViewBackendFactory;

class Services {
 public:
  // Null pieces: stores in memory for the run, sound that goes nowhere,
  // web views that show nothing, links that go nowhere.
  Services(Clock& clock, std::shared_ptr<StoreBackend> store, std::shared_ptr<AudioSink> audioSink,
           std::shared_ptr<WebViewBackendFactory> webViews, std::shared_ptr<BrowserLauncher> launcher);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  Clock& clock() { return clock_; }
  EventLoop& loop() { return loop_; }
  SharedObjectStore& stores() { return *stores_; }
  AudioEngine& audio() { return *audio_; }
  BrowserLauncher* launcher() { return launcher_.get(); }
  WebViewBackendFactory* webViewFactory() { return webViewFactory_.get(); }
  // The web views made under these services and still alive.
  const std::vector<StageWebView*>& webViews() const { return webViews_; }

  // The services of the running player on this thread; null when none runs.
  static Services* running();
  // Makes these the running services, remembering the ones before.
  void install();
  // Puts back the ones before, when these are the running ones.
  void uninstall();

 private:
  friend class StageWebView;  // enters and leaves webViews_ itself

  Clock& clock_;
  EventLoop loop_;
  std::unique_ptr<SharedObjectStore> stores_;
  std::unique_ptr<AudioEngine> audio_;
  std::shared_ptr<WebViewBackendFactory> webViewFactory_;
  std::vector<StageWebView*> webViews_;
  std::shared_ptr<BrowserLauncher> launcher_;
  Services* previous_ = nullptr;
};

}  // namespace rt

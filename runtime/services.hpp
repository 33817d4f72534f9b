#pragma once
// What the platform gives a running program, gathered in one place: the
// clock and the event loop on it, the named stores on their backend, sound,
// web views, the system browser, random numbers and the lines the program
// says on stderr. The player owns one Services and everything it makes
// reaches the platform through it.
//
// The language's API makes such things without naming a player
// (`new Timer(...)`, `SharedObject.getLocal(name)`, `new Sound()`,
// `navigateToURL(...)`, `Math.random()`), so there is one, and only one,
// hidden lookup: Services::running(), the services of the player whose
// scripts run on this thread. A player makes its services the running ones
// with a Scope for as long as it lives; scopes may end in any order (tests
// make players side by side), and the running services are always those
// of the latest scope still alive.
//
// One way to know that something is alive: a weak reference. Every event
// dispatcher (timers, web views, display objects) keeps a weak reference
// to the services that ran when it was made, and the services keep a
// registry of those dispatchers, which each leaves when it ends. So a
// player ending can cut the listener cycles of exactly its own objects,
// and an object that outlives its player finds nothing there, never
// another player's services.
#include <memory>
#include <unordered_set>
#include <vector>

#include "runtime/clock.hpp"
#include "runtime/event_loop.hpp"

namespace rt {

class AudioEngine;
class AudioSink;
class BrowserLauncher;
class DiagnosticSink;
class EventDispatcher;
class RandomSource;
class SharedObjectStore;
class StageWebView;
class StoreBackend;
class WebViewBackendFactory;

struct ServicesConfig {
  Clock* clock = nullptr;                           // required
  std::shared_ptr<StoreBackend> store;              // null: stores live in memory for the run
  std::shared_ptr<AudioSink> audioSink;             // null: sound goes nowhere
  std::shared_ptr<WebViewBackendFactory> webViews;  // null: views show nothing
  std::shared_ptr<BrowserLauncher> launcher;        // null: links go nowhere
  std::shared_ptr<RandomSource> random;             // null: a new sequence each run
  std::shared_ptr<DiagnosticSink> diagnostics;      // null: lines go to stderr
};

class Services : public std::enable_shared_from_this<Services> {
 public:
  explicit Services(const ServicesConfig& config);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  Clock& clock() { return clock_; }
  EventLoop& loop() { return loop_; }
  SharedObjectStore& stores() { return *stores_; }
  AudioEngine& audio() { return *audio_; }
  BrowserLauncher* launcher() { return launcher_.get(); }
  WebViewBackendFactory* webViewFactory() { return webViewFactory_.get(); }
  RandomSource& random() { return *random_; }
  DiagnosticSink& diagnostics() { return *diagnostics_; }
  // The web views made under these services and still alive.
  const std::vector<StageWebView*>& webViews() const { return webViews_; }

  // Drops every listener of every dispatcher made under these services.
  // Listeners hold their objects strongly, so a display tree and its
  // handlers form cycles that only this breaks; the player calls it when
  // it ends, leaving every other object's listeners be.
  void releaseListeners();

  // The services of the running player on this thread; null when none runs.
  static Services* running();

  // Makes `services` the running ones while it lives.
  class Scope {
   public:
    explicit Scope(std::shared_ptr<Services> services);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    Services& services() const { return *services_; }

   private:
    std::shared_ptr<Services> services_;
    // The scopes made just before and just after this one on its thread
    // and still alive.
    mutable const Scope* older_ = nullptr;
    mutable const Scope* newer_ = nullptr;
  };

 private:
  friend class EventDispatcher;  // enters and leaves dispatchers_ itself
  friend class StageWebView;     // and webViews_

  Clock& clock_;
  EventLoop loop_;
  std::shared_ptr<DiagnosticSink> diagnostics_;
  std::unique_ptr<SharedObjectStore> stores_;
  std::unique_ptr<AudioEngine> audio_;
  std::shared_ptr<WebViewBackendFactory> webViewFactory_;
  std::shared_ptr<BrowserLauncher> launcher_;
  std::shared_ptr<RandomSource> random_;
  std::unordered_set<EventDispatcher*> dispatchers_;
  std::vector<StageWebView*> webViews_;
};

}  // namespace rt

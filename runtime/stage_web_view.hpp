#pragma once
// A native web view drawn above the whole stage at its viewport. The view
// itself lives in a backend (WebKit in the program, a scripted one in
// tests); this object is what scripts see, and it turns the backend's news
// into events on the event loop.
#include <memory>
#include <string>
#include <vector>

#include "runtime/event_dispatcher.hpp"
#include "runtime/geometry.hpp"

namespace rt {

class Services;
class Stage;
class StageWebView;

class WebViewBackend {
 public:
  virtual ~WebViewBackend() = default;
  // Shown above the stage at this viewport (stage pixels); null stage: not shown.
  virtual void setPlacement(Stage* stage, const Rectangle& viewPort) = 0;
  virtual void loadURL(const std::string& url) = 0;
};

class WebViewBackendFactory {
 public:
  virtual ~WebViewBackendFactory() = default;
  virtual std::unique_ptr<WebViewBackend> create(StageWebView& owner) = 0;
};

class StageWebView : public EventDispatcher {
 public:
  // Belongs to the running player's services (see services.hpp) and uses
  // their web view backend; without one the view shows and loads nothing.
  StageWebView();
  ~StageWebView() override;
  std::string className() const override { return "StageWebView"; }

  Stage* stage() const { return stage_; }
  void setStage(Stage* s);
  const Rectangle& viewPort() const { return viewPort_; }
  void setViewPort(const Rectangle& r);
  void loadURL(const std::string& url);

  // Where the view takes the pointer: its viewport while it is on a stage.
  bool coversPoint(double stageX, double stageY) const;

  // --- from the backend ----------------------------------------------------
  // A top-level page load succeeded: COMPLETE is dispatched on the loop.
  void backendLoadComplete();
  // The view is about to go to `location`; dispatches LOCATION_CHANGING at
  // once and says whether a listener prevented it.
  bool backendLocationChanging(const std::string& location);


 private:
  Stage* stage_ = nullptr;
  Rectangle viewPort_;
  std::unique_ptr<WebViewBackend> backend_;
};

// A backend for tests: it records what it was told, and the test decides
// when a load finishes or a navigation is proposed.
class ScriptedWebViewBackend : public WebViewBackend {
 public:
  explicit ScriptedWebViewBackend(StageWebView& owner) : owner_(owner) {}
  void setPlacement(Stage* stage, const Rectangle& viewPort) override {
    onStage = stage != nullptr;
    this->viewPort = viewPort;
  }
  void loadURL(const std::string& url) override { loads.push_back(url); }

  void finishLoad() { owner_.backendLoadComplete(); }
  bool proposeNavigation(const std::string& url) { return owner_.backendLocationChanging(url); }

  bool onStage = false;
  Rectangle viewPort;
  std::vector<std::string> loads;

 private:
  StageWebView& owner_;
};

class ScriptedWebViewFactory : public WebViewBackendFactory {
 public:
  std::unique_ptr<WebViewBackend> create(StageWebView& owner) override {
    auto b = std::make_unique<ScriptedWebViewBackend>(owner);
    created.push_back(b.get());
    return b;
  }
  std::vector<ScriptedWebViewBackend*> created;
};

}  // namespace rt

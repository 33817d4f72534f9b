#include "webkit_web_view.hpp"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace app {

class WebKitView;

// What the factory and its views share; views may outlive the factory.
struct WebKitWebViews::Shared {
  explicit Shared(StageWindow& w) : window(w) {}
  ~Shared() { g_clear_object(&context); }
  StageWindow& window;
  WebKitWebContext* context = nullptr;
  std::vector<WebKitView*> views;
  gulong positionHandler = 0;
};

namespace {
using Shared = WebKitWebViews::Shared;

std::string uriOf(WebKitURIRequest* request) {
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  return uri ? uri : "";
}
}  // namespace

class WebKitView : public rt::WebViewBackend {
 public:
  WebKitView(rt::StageWebView& owner, std::shared_ptr<Shared> shared)
      : owner_(owner), shared_(std::move(shared)) {
    view_ = webkit_web_view_new_with_context(shared_->context);
    g_object_ref_sink(view_);
    // Composited pages reach the window outside GTK's drawing, so the
    // stage's redraws beneath painted over the strip (an animal in the
    // bottom row left its square on the page). The strip's page needs no
    // compositing.
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view_)),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view_, "create", G_CALLBACK(onCreate), this);
    shared_->views.push_back(this);
  }

  ~WebKitView() override {
    std::erase(shared_->views, this);
    g_signal_handlers_disconnect_by_data(view_, this);
    gtk_widget_destroy(view_);
    g_object_unref(view_);
  }

  void setPlacement(rt::Stage* stage, const rt::Rectangle& viewPort) override {
    viewPort_ = viewPort;
    if (!stage) {
      gtk_widget_hide(view_);
      return;
    }
    if (!inOverlay_) {
      gtk_overlay_add_overlay(shared_->window.overlay(), view_);
      inOverlay_ = true;
    }
    followStage();
    gtk_widget_show(view_);
    gtk_widget_queue_resize(view_);
  }

  void loadURL(const std::string& url) override {
    requested_ = url;
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), url.c_str());
  }

  GtkWidget* widget() const { return view_; }

  // The viewport in the overlay's pixels, through the stage's letterbox.
  GdkRectangle allocation() const {
    const Letterbox& box = shared_->window.letterbox();
    const double s = box.scale();
    const int x0 = int(std::lround(box.offsetX() + viewPort_.x * s));
    const int y0 = int(std::lround(box.offsetY() + viewPort_.y * s));
    const int x1 = int(std::lround(box.offsetX() + viewPort_.right() * s));
    const int y1 = int(std::lround(box.offsetY() + viewPort_.bottom() * s));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
  }

  // The page is drawn at the stage's scale, so the strip shows the same
  // page at any window size.
  void followStage() { webkit_web_view_set_zoom_level(WEBKIT_WEB_VIEW(view_), shared_->window.letterbox().scale()); }

 private:
  // --- loads ---------------------------------------------------------------
  // WebKit finishes every load, also one that failed or that a newer load
  // cancelled; only a clean one is news for the page's owner.
  static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* v = static_cast<WebKitView*>(self);
    switch (event) {
      case WEBKIT_LOAD_STARTED:
        v->loading_ = true;
        v->loadFailed_ = false;
        break;
      case WEBKIT_LOAD_COMMITTED:
        if (!committedPageIsGood(view)) {
          v->loadFailed_ = true;
          reportFailure(webkit_web_view_get_uri(view), "the server answered with an error");
        }
        break;
      case WEBKIT_LOAD_FINISHED: {
        const bool succeeded = v->loading_ && !v->loadFailed_;
        v->loading_ = false;
        if (succeeded) v->owner_.backendLoadComplete();
        break;
      }
      default:
        break;
    }
  }

  // An HTTP error page is no page; nor is the empty page WebKit shows in
  // place of one it refused to fetch (a blocked port).
  static bool committedPageIsGood(WebKitWebView* view) {
    WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
    WebKitURIResponse* response = resource ? webkit_web_resource_get_response(resource) : nullptr;
    const guint status = response ? webkit_uri_response_get_status_code(response) : 0;
    if (status >= 400) return false;
    const char* uri = webkit_web_view_get_uri(view);
    return !(status == 0 && uri && g_str_equal(uri, "about:blank"));
  }

  // TRUE: WebKit shows no error page of its own; the old page stays.
  static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
    static_cast<WebKitView*>(self)->loadFailed_ = true;
    // A load replaced by a newer one, or stopped by our own guard, is no
    // failure worth telling anyone about.
    bool expected = error && (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
                              g_error_matches(error, WEBKIT_POLICY_ERROR,
                                              WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE));
    if (!expected) reportFailure(uri, error ? error->message : "unknown error");
    return TRUE;
  }

  static void reportFailure(const char* uri, const char* why) {
    std::string shown = uri ? uri : "";
    if (shown.size() > 200) shown.resize(200);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    std::cerr << "web view: " << shown << " did not load: " << why << "\n";
  }

  // --- location changes ----------------------------------------------------
  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self) {
    auto* v = static_cast<WebKitView*>(self);
    switch (type) {
      case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
        return v->decideNavigation(decision);
      case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        webkit_policy_decision_ignore(decision);  // this view never opens windows
        v->newWindow(uriOf(webkit_navigation_action_get_request(action)));
        return TRUE;
      }
      case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        return v->decideResponse(WEBKIT_RESPONSE_POLICY_DECISION(decision));
      default:
        return FALSE;
    }
  }

  // window.open comes without a decision: no window, only the news.
  static GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
    static_cast<WebKitView*>(self)->newWindow(uriOf(webkit_navigation_action_get_request(action)));
    return nullptr;
  }

  // The view's own load and the user's navigations are judged before
  // anything is fetched. Other navigations without a user (a frame's
  // automatic load, a page moving itself) wait for their response, where
  // the main frame is known.
  gboolean decideNavigation(WebKitPolicyDecision* decision) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string uri = uriOf(webkit_navigation_action_get_request(action));
    const bool ownLoad = !requested_.empty() && uri == requested_;
    if (ownLoad) requested_.clear();
    if (!ownLoad && uri == agreed_) return FALSE;  // a new-window location already let through
    const bool byUser = webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_OTHER ||
                        webkit_navigation_action_is_user_gesture(action);
    if (!ownLoad && !byUser) return FALSE;
    if (owner_.backendLocationChanging(uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    agreed_ = uri;
    return FALSE;
  }

  gboolean decideResponse(WebKitResponsePolicyDecision* decision) {
    if (!webkit_response_policy_decision_is_main_frame_main_resource(decision)) return FALSE;
    const std::string uri = uriOf(webkit_response_policy_decision_get_request(decision));
    const bool agreed = uri == agreed_;
    agreed_.clear();
    if (agreed || !owner_.backendLocationChanging(uri)) return FALSE;
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    return TRUE;
  }

  // A location let through goes on in this view, as no window opens.
  void newWindow(const std::string& uri) {
    if (owner_.backendLocationChanging(uri)) return;
    agreed_ = uri;
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), uri.c_str());
  }

  rt::StageWebView& owner_;
  std::shared_ptr<Shared> shared_;
  GtkWidget* view_ = nullptr;
  bool inOverlay_ = false;
  rt::Rectangle viewPort_;
  // The top-level load in progress.
  bool loading_ = false;
  bool loadFailed_ = false;
  std::string requested_;  // what loadURL asked for, until its decision comes
  std::string agreed_;     // a location the owner let through, not to be asked about twice
};

namespace {
gboolean placeView(GtkOverlay*, GtkWidget* child, GdkRectangle* allocation, gpointer data) {
  for (WebKitView* v : static_cast<Shared*>(data)->views)
    if (v->widget() == child) {
      *allocation = v->allocation();
      return TRUE;
    }
  return FALSE;
}
}  // namespace

WebKitWebViews::WebKitWebViews(StageWindow& window) : shared_(std::make_shared<Shared>(window)) {
  shared_->context = webkit_web_context_new_ephemeral();
  // A GtkOverlay places its extra children where this says, inside or
  // outside its own area, without growing the window.
  shared_->positionHandler =
      g_signal_connect(window.overlay(), "get-child-position", G_CALLBACK(placeView), shared_.get());
  std::weak_ptr<Shared> weak = shared_;
  window.onLayoutChanged([weak] {
    if (auto s = weak.lock())
      for (WebKitView* v : s->views) {
        v->followStage();
        gtk_widget_queue_resize(v->widget());
      }
  });
}

WebKitWebViews::~WebKitWebViews() {
  g_signal_handler_disconnect(shared_->window.overlay(), shared_->positionHandler);
}

std::unique_ptr<rt::WebViewBackend> WebKitWebViews::create(rt::StageWebView& owner) {
  return std::make_unique<WebKitView>(owner, shared_);
}

}  // namespace app

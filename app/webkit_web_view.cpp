#include "app/webkit_web_view.hpp"

#include <dlfcn.h>
#include <libsoup/soup.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/page_selection_guard.hpp"
#include "app/web_link.hpp"
#include "app/web_view_decisions.hpp"
#include "runtime/diagnostics.hpp"

namespace app {

class WebKitView;

namespace {
// The page's process gives memory back from a third of this on, hard from
// half, and is ended past it: an advertisement needs a fraction of it, a
// script that keeps allocating never takes the machine. WebKit's own check
// waits for the page's script to pause; the guard module's does not
// (page_process_guard.cpp).
constexpr guint kWebProcessMemoryLimitMB = 768;
constexpr double kMemoryKillThreshold = 1.0;
constexpr double kMemoryPollSeconds = 1.0;
// A page whose process keeps dying is loaded again at most this often.
constexpr rt::Micros kReloadEvery = 60'000'000;
// Downloads refused by the context and selections taken back, at most one
// line this often.
constexpr rt::Micros kOneLineEvery = 1'000'000;
// The module WebKit loads into each page's process (page_process_guard.cpp),
// in a folder of its own beside this module: WebKit loads every module of
// the folder.
constexpr const char* kPageProcessFolder = "page-process";
constexpr const char* kPageProcessGuard = "libdorvelinka_page_process_guard.so";

void toStderr(const std::string& line) { rt::diagnostics().say(line); }
}  // namespace

// What the factory and its views share; views may outlive the factory.
struct WebKitWebViews::Shared {
  Shared(StageWindow& w, std::shared_ptr<LinkPermission> l, const rt::Clock& c)
      : window(w),
        links(std::move(l)),
        clock(c),
        downloadLines(c, kOneLineEvery, toStderr),
        selectionLines(c, kOneLineEvery, toStderr) {}
  ~Shared() {
    if (context) g_signal_handlers_disconnect_by_data(context, this);
    g_clear_object(&context);
  }
  StageWindow& window;
  std::shared_ptr<LinkPermission> links;
  const rt::Clock& clock;
  LimitedLines downloadLines;
  LimitedLines selectionLines;
  std::optional<PageSelectionGuard> selections;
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

GdkRectangle roundedRect(double x, double y, double right, double bottom) {
  const int x0 = int(std::lround(x)), y0 = int(std::lround(y));
  return {x0, y0, int(std::lround(right)) - x0, int(std::lround(bottom)) - y0};
}

// Anything WebKit would save to disk rather than show: an answer marked as
// an attachment, or of a type the view cannot display.
bool isDownload(WebKitResponsePolicyDecision* decision) {
  if (!webkit_response_policy_decision_is_mime_type_supported(decision)) return true;
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
  SoupMessageHeaders* headers = response ? webkit_uri_response_get_http_headers(response) : nullptr;
  if (!headers) return false;
  const char* value = soup_message_headers_get_one(headers, "Content-Disposition");
  if (!value) return false;
  while (g_ascii_isspace(*value)) ++value;
  return g_ascii_strncasecmp(value, "attachment", 10) == 0;
}

// No download reaches the disk, whatever started it (a response the
// policy let through, a link's download attribute, a context menu).
void cancelDownload(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  auto* shared = static_cast<Shared*>(data);
  WebKitURIRequest* request = webkit_download_get_request(download);
  webkit_download_cancel(download);
  shared->downloadLines.say("web view: refused a download of " + printableLocation(uriOf(request)));
}
}  // namespace

class WebKitView : public rt::WebViewBackend {
 public:
  WebKitView(rt::StageWebView& owner, std::shared_ptr<Shared> shared)
      : owner_(owner),
        shared_(std::move(shared)),
        decisions_([&owner](const std::string& location) { return owner.backendLocationChanging(location); },
                   *shared_->links, shared_->clock, toStderr),
        reloads_(shared_->clock, kReloadEvery) {
    view_ = webkit_web_view_new_with_context(shared_->context);
    g_object_ref_sink(view_);
    WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view_));
    // Composited pages reach the window outside GTK's drawing, so the
    // stage's redraws beneath painted over the strip (an animal in the
    // bottom row left its square on the page). The strip's page needs no
    // compositing.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    // Without a tap the page's script neither reads nor writes the
    // clipboard (WebKit lets a tap's copy through; the selection guard
    // takes that back).
    webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);

    // The view sits in a clip of its own, sized to the part of the
    // viewport that lies on the stage.
    clip_ = gtk_layout_new(nullptr, nullptr);
    g_object_ref_sink(clip_);
    gtk_layout_put(GTK_LAYOUT(clip_), view_, 0, 0);

    g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view_, "create", G_CALLBACK(onCreate), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onProcessEnded), this);
    connectRefusals();
    // Taps reach these before WebKit hands them to the page.
    gtk_widget_add_events(view_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                     GDK_TOUCH_MASK);
    g_signal_connect(view_, "button-press-event", G_CALLBACK(onButton), this);
    g_signal_connect(view_, "button-release-event", G_CALLBACK(onButton), this);
    g_signal_connect(view_, "motion-notify-event", G_CALLBACK(onMotion), this);
    g_signal_connect(view_, "touch-event", G_CALLBACK(onTouch), this);
    g_signal_connect(view_, "drag-begin", G_CALLBACK(onDragBegin), this);
    shared_->views.push_back(this);
  }

  ~WebKitView() override {
    std::erase(shared_->views, this);
    if (reloadSource_) g_source_remove(reloadSource_);
    g_signal_handlers_disconnect_by_data(view_, this);
    // Ended now rather than when WebKit next hears from it: a page that
    // keeps its process busy would keep it running after the program ends.
    webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(view_));
    gtk_widget_destroy(clip_);
    g_object_unref(view_);
    g_object_unref(clip_);
  }

  void setPlacement(rt::Stage* stage, const rt::Rectangle& viewPort) override {
    viewPort_ = viewPort;
    if (!stage) {
      gtk_widget_hide(clip_);
      return;
    }
    if (!inOverlay_) {
      gtk_overlay_add_overlay(shared_->window.overlay(), clip_);
      inOverlay_ = true;
    }
    followStage();
    gtk_widget_show_all(clip_);
  }

  void loadURL(const std::string& url) override {
    decisions_.ownLoad(url);
    ownPage_ = url;
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), url.c_str());
  }

  GtkWidget* clipWidget() const { return clip_; }
  GdkRectangle clipAllocation() const { return clipRect_; }

  // The page is drawn at the stage's scale, so the strip shows the same
  // page at any window size. The view keeps the whole viewport's size; its
  // clip shows only what lies on the stage. A viewport wholly off the
  // stage leaves the clip, at full size, past the window's right edge: out
  // of sight and out of reach, with the page still running as if shown.
  void followStage() {
    const Letterbox& box = shared_->window.letterbox();
    const double s = box.scale();
    const rt::Rectangle stage = box.stageArea();
    const GdkRectangle full =
        roundedRect(box.offsetX() + viewPort_.x * s, box.offsetY() + viewPort_.y * s,
                    box.offsetX() + viewPort_.right() * s, box.offsetY() + viewPort_.bottom() * s);
    const GdkRectangle onStage = roundedRect(stage.x, stage.y, stage.right(), stage.bottom());
    const int width = std::max(1, full.width), height = std::max(1, full.height);
    GdkRectangle visible;
    if (gdk_rectangle_intersect(&full, &onStage, &visible)) {
      clipRect_ = visible;
    } else {
      const int windowWidth = int(std::lround(stage.right() + box.offsetX()));
      clipRect_ = {windowWidth + 1, full.y, width, height};
      visible = full;
    }
    gtk_layout_move(GTK_LAYOUT(clip_), view_, full.x - visible.x, full.y - visible.y);
    gtk_widget_set_size_request(view_, width, height);
    webkit_web_view_set_zoom_level(WEBKIT_WEB_VIEW(view_), s);
    gtk_widget_queue_resize(clip_);
  }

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
    rt::diagnostics().say("web view: " + printableLocation(uri ? uri : "") + " did not load: " + why);
  }

  // --- the page's process --------------------------------------------------
  // A crashed or killed process (too much memory, or ended from outside)
  // leaves the view empty; the view's own page comes back, at most once a
  // minute, and its finished load is news as any other.
  static void onProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
    auto* v = static_cast<WebKitView*>(self);
    v->loading_ = false;
    v->loadFailed_ = false;
    const char* why = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "used more memory than it may"
                      : reason == WEBKIT_WEB_PROCESS_CRASHED            ? "crashed or was killed"
                                                                        : "was ended";
    rt::diagnostics().say(std::string("web view: the page's process ") + why);
    v->reloadSoon();
  }

  void reloadSoon() {
    if (ownPage_.empty() || reloadSource_) return;
    const rt::Micros wait = reloads_.waitLeft();
    if (wait == 0) return reloadOwnPage();
    rt::diagnostics().say("web view: loading the page again in " + std::to_string((wait + 999'999) / 1'000'000) + " s");
    reloadSource_ = g_timeout_add(guint((wait + 999) / 1000), onReloadTime, this);
  }

  static gboolean onReloadTime(gpointer self) {
    auto* v = static_cast<WebKitView*>(self);
    v->reloadSource_ = 0;
    v->reloadOwnPage();
    return G_SOURCE_REMOVE;
  }

  void reloadOwnPage() {
    if (!reloads_.allow()) return reloadSoon();
    loadURL(ownPage_);
  }

  // --- a person's taps -----------------------------------------------------
  // A tap lasts from the press until a second after the lift, as WebKit
  // follows a link at the lift; a press that slides off the strip before it
  // is lifted is no tap.
  static gboolean onButton(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* v = static_cast<WebKitView*>(self);
    if (event->type == GDK_BUTTON_PRESS) v->decisions_.pressed();
    if (event->type == GDK_BUTTON_RELEASE) v->decisions_.lifted(v->onStrip(event->x_root, event->y_root));
    return FALSE;
  }

  // Only while a button is down: finding the strip on the screen asks the
  // X server.
  static gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
    auto* v = static_cast<WebKitView*>(self);
    constexpr guint kButtons = GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK;
    if (event->state & kButtons) v->decisions_.moved(v->onStrip(event->x_root, event->y_root));
    return FALSE;
  }

  static gboolean onTouch(GtkWidget*, GdkEvent* event, gpointer self) {
    auto* v = static_cast<WebKitView*>(self);
    const GdkEventTouch& touch = event->touch;
    switch (event->type) {
      case GDK_TOUCH_BEGIN:
        v->decisions_.pressed();
        break;
      case GDK_TOUCH_UPDATE:
        v->decisions_.moved(v->onStrip(touch.x_root, touch.y_root));
        break;
      case GDK_TOUCH_END:
        v->decisions_.lifted(v->onStrip(touch.x_root, touch.y_root));
        break;
      case GDK_TOUCH_CANCEL:
        v->decisions_.lifted(false);
        break;
      default:
        break;
    }
    return FALSE;
  }

  // A link dragged out of the page: WebKit's drag takes the lift, and a
  // drag is no tap.
  static void onDragBegin(GtkWidget*, GdkDragContext*, gpointer self) {
    static_cast<WebKitView*>(self)->decisions_.moved(false);
  }

  // Inside the part of the view that shows, in root window coordinates.
  bool onStrip(double rootX, double rootY) const {
    GdkWindow* window = gtk_widget_get_window(clip_);
    if (!window) return false;
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    GtkAllocation shown;
    gtk_widget_get_allocation(clip_, &shown);
    return rootX >= x && rootY >= y && rootX < x + shown.width && rootY < y + shown.height;
  }

  // --- what the page may not have ------------------------------------------
  // Each handler answers in place of WebKit's own, which would open a
  // window over the game (a modal print dialog even stops the program from
  // ending until someone closes it).
  struct Refusal {
    const char* signal;
    GCallback handler;
  };

  static gboolean refuse(gpointer self, PageRequest what, const char* detail = "") {
    auto* v = static_cast<WebKitView*>(self);
    const char* page = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(v->view_));
    v->decisions_.refused(what, page ? page : "", detail);
    return TRUE;
  }

  void connectRefusals() {
    static const Refusal refusals[] = {
        {"print", G_CALLBACK(+[](WebKitWebView*, WebKitPrintOperation*, gpointer self) -> gboolean {
           return refuse(self, PageRequest::Printing);
         })},
        {"script-dialog", G_CALLBACK(onScriptDialog)},
        {"run-file-chooser",
         G_CALLBACK(+[](WebKitWebView*, WebKitFileChooserRequest* request, gpointer self) -> gboolean {
           webkit_file_chooser_request_cancel(request);
           return refuse(self, PageRequest::FileChooser);
         })},
        {"run-color-chooser",
         G_CALLBACK(+[](WebKitWebView*, WebKitColorChooserRequest* request, gpointer self) -> gboolean {
           webkit_color_chooser_request_cancel(request);
           return refuse(self, PageRequest::ColourChooser);
         })},
        {"authenticate",
         G_CALLBACK(+[](WebKitWebView*, WebKitAuthenticationRequest* request, gpointer self) -> gboolean {
           webkit_authentication_request_cancel(request);
           return refuse(self, PageRequest::LogIn);
         })},
        {"permission-request",
         G_CALLBACK(+[](WebKitWebView*, WebKitPermissionRequest* request, gpointer self) -> gboolean {
           webkit_permission_request_deny(request);
           return refuse(self, PageRequest::Permission, G_OBJECT_TYPE_NAME(request));
         })},
        {"query-permission-state",
         G_CALLBACK(+[](WebKitWebView*, WebKitPermissionStateQuery* query, gpointer self) -> gboolean {
           webkit_permission_state_query_finish(query, WEBKIT_PERMISSION_STATE_DENIED);
           return refuse(self, PageRequest::PermissionQuery);
         })},
        {"context-menu", G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                        gpointer self) -> gboolean { return refuse(self, PageRequest::ContextMenu); })},
        {"enter-fullscreen", G_CALLBACK(+[](WebKitWebView*, gpointer self) -> gboolean {
           return refuse(self, PageRequest::FullScreen);
         })},
        {"show-notification", G_CALLBACK(+[](WebKitWebView*, WebKitNotification*, gpointer self) -> gboolean {
           return refuse(self, PageRequest::Notification);
         })},
    };
    for (const Refusal& r : refusals) g_signal_connect(view_, r.signal, r.handler, this);
  }

  // Answered as a person who closes every dialog unread would: alert done,
  // confirm and prompt cancelled. Leaving the page is always confirmed, so
  // that the view's own loads are never held up.
  static gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
      case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        break;
      case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
        break;
      default:
        break;
    }
    return refuse(self, PageRequest::ScriptDialog);
  }

  // --- location changes ----------------------------------------------------
  // Facts read off WebKit's decisions; the answers are WebViewDecisions'.
  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self) {
    auto* v = static_cast<WebKitView*>(self);
    switch (type) {
      case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        WebKitNavigationAction* action = actionOf(decision);
        const Navigation asked{uriOf(webkit_navigation_action_get_request(action)), navigationType(action),
                               bool(webkit_navigation_action_is_user_gesture(action))};
        return reply(decision, v->decisions_.navigation(asked));
      }
      case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        return v->newWindow(decision, actionOf(decision));
      case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        const Response asked{uriOf(webkit_response_policy_decision_get_request(response)),
                             bool(webkit_response_policy_decision_is_main_frame_main_resource(response)),
                             isDownload(response)};
        return reply(decision, v->decisions_.response(asked));
      }
      default:
        return FALSE;
    }
  }

  // window.open comes without a decision: no window, only the news.
  static GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
    static_cast<WebKitView*>(self)->newWindow(nullptr, action);
    return nullptr;
  }

  // No window ever opens; a location let through loads in this view.
  gboolean newWindow(WebKitPolicyDecision* decision, WebKitNavigationAction* action) {
    if (decision) webkit_policy_decision_ignore(decision);
    const NewWindow asked{uriOf(webkit_navigation_action_get_request(action)),
                          bool(webkit_navigation_action_is_user_gesture(action))};
    if (decisions_.newWindow(asked) == Answer::LoadHere)
      webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view_), asked.location.c_str());
    return TRUE;
  }

  static WebKitNavigationAction* actionOf(WebKitPolicyDecision* decision) {
    return webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  }

  static NavigationType navigationType(WebKitNavigationAction* action) {
    switch (webkit_navigation_action_get_navigation_type(action)) {
      case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
        return NavigationType::LinkClicked;
      case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
        return NavigationType::FormSubmitted;
      case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
        return NavigationType::BackForward;
      case WEBKIT_NAVIGATION_TYPE_RELOAD:
        return NavigationType::Reload;
      case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
        return NavigationType::FormResubmitted;
      default:
        return NavigationType::Other;
    }
  }

  static gboolean reply(WebKitPolicyDecision* decision, Answer answer) {
    if (answer == Answer::LetThrough)
      webkit_policy_decision_use(decision);
    else
      webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  rt::StageWebView& owner_;
  std::shared_ptr<Shared> shared_;
  WebViewDecisions decisions_;
  GtkWidget* view_ = nullptr;
  GtkWidget* clip_ = nullptr;
  bool inOverlay_ = false;
  rt::Rectangle viewPort_;
  GdkRectangle clipRect_{0, 0, 1, 1};
  // The top-level load in progress.
  bool loading_ = false;
  bool loadFailed_ = false;
  std::string ownPage_;  // what loadURL asked for last: loaded again when the page's process dies
  rt::RateLimit reloads_;
  guint reloadSource_ = 0;
};

namespace {
gboolean placeView(GtkOverlay*, GtkWidget* child, GdkRectangle* allocation, gpointer data) {
  for (WebKitView* v : static_cast<Shared*>(data)->views)
    if (v->clipWidget() == child) {
      *allocation = v->clipAllocation();
      return TRUE;
    }
  return FALSE;
}

// The guard module ends each page's process with the program and when its
// memory runs away (page_process_guard.cpp). It is found beside this module.
void addPageProcessGuard(WebKitWebContext* context) {
  Dl_info self{};
  if (!dladdr(reinterpret_cast<void*>(&addPageProcessGuard), &self) || !self.dli_fname) return;
  gchar* here = g_path_get_dirname(self.dli_fname);
  gchar* folder = g_build_filename(here, kPageProcessFolder, nullptr);
  gchar* guard = g_build_filename(folder, kPageProcessGuard, nullptr);
  if (g_file_test(guard, G_FILE_TEST_IS_REGULAR)) {
    webkit_web_context_set_web_extensions_directory(context, folder);
    webkit_web_context_set_web_extensions_initialization_user_data(
        context, g_variant_new("(iu)", gint32(getpid()), guint32(kWebProcessMemoryLimitMB)));
  } else {
    rt::diagnostics().say(std::string("web view: ") + guard +
                          " is missing: the page's process may outlive a killed program"
                          " and pass its memory limit while its script runs");
  }
  g_free(guard);
  g_free(folder);
  g_free(here);
}

WebKitWebContext* newWebContext() {
  WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(memory, kWebProcessMemoryLimitMB);
  webkit_memory_pressure_settings_set_kill_threshold(memory, kMemoryKillThreshold);
  webkit_memory_pressure_settings_set_poll_interval(memory, kMemoryPollSeconds);
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
  auto* context = WEBKIT_WEB_CONTEXT(
      g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data, "memory-pressure-settings", memory, nullptr));
  g_object_unref(data);
  webkit_memory_pressure_settings_free(memory);
  addPageProcessGuard(context);
  return context;
}
}  // namespace

WebKitWebViews::WebKitWebViews(StageWindow& window, std::shared_ptr<LinkPermission> links, const rt::Clock& clock)
    : shared_(std::make_shared<Shared>(window, std::move(links), clock)) {
  shared_->context = newWebContext();
  g_signal_connect(shared_->context, "download-started", G_CALLBACK(cancelDownload), shared_.get());
  Shared* s = shared_.get();
  shared_->selections.emplace(gtk_widget_get_display(GTK_WIDGET(window.window())), [s](const char* selection) {
    s->selectionLines.say(std::string("web view: took the page's text back from the ") + selection + " selection");
  });
  // A GtkOverlay places its extra children where this says, inside or
  // outside its own area, without growing the window.
  shared_->positionHandler =
      g_signal_connect(window.overlay(), "get-child-position", G_CALLBACK(placeView), shared_.get());
  std::weak_ptr<Shared> weak = shared_;
  window.onLayoutChanged([weak] {
    if (auto s = weak.lock())
      for (WebKitView* v : s->views) v->followStage();
  });
}

WebKitWebViews::~WebKitWebViews() {
  g_signal_handler_disconnect(shared_->window.overlay(), shared_->positionHandler);
}

std::unique_ptr<rt::WebViewBackend> WebKitWebViews::create(rt::StageWebView& owner) {
  return std::make_unique<WebKitView>(owner, shared_);
}

}  // namespace app

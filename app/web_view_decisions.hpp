#pragma once
// Everything a web view's page asks that could reach past its strip,
// decided from plain facts. The WebKit side reads the facts off its
// signals (app/webkit_web_view.cpp) and hands the answer back; nothing here
// knows WebKit, so a table test and a fuzzer drive the same decisions.
//
// - The view's own load and a person's navigation (a link, a form, back,
//   reload, or anything with a user gesture) go to the owner at once; so
//   does a page moving itself where no response comes to judge it by
//   (about:blank shows at once).
// - A navigation without a person to a location that brings a response
//   (http, https, data:, blob:) goes on; its response tells whether the
//   main frame or one of the page's own frames goes there, and the owner
//   hears only of the main frame's. A frame's srcdoc is the page's own.
// - No window ever opens: a location the owner lets through from a new
//   window (target=_blank, window.open) loads in this view instead.
// - Nothing is saved, in any frame: a response that is an attachment, or of
//   a type the view cannot show, is refused.
// - A location the owner let through is not asked about twice (its own
//   navigation, then its response).
// - While the owner judges a change, the link permission says whether a
//   person's gesture started it; a link the owner hands to the browser
//   meanwhile may use the person's tap. The owner's error stops the change:
//   it is reported as an uncaught error, and the permission is as before.
// - Dialogs, permissions and the like are refused, and said on stderr at
//   most one line a second.
#include <functional>
#include <string>

#include "runtime/clock.hpp"
#include "runtime/rate_limit.hpp"
#include "app/browser_launcher.hpp"

namespace app {

// How WebKit says a navigation came about.
enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

struct Navigation {
  std::string location;
  NavigationType type = NavigationType::Other;
  bool userGesture = false;
};

struct NewWindow {
  std::string location;
  bool userGesture = false;
};

struct Response {
  std::string location;
  bool mainFrame = false;
  bool download = false;  // an attachment, or of a type the view cannot show
};

enum class Answer {
  LetThrough,  // WebKit goes on
  Cancel,      // stopped: the view keeps what it shows
  LoadHere,    // of a new window: none opens; the location loads in this view
};

// What a page may ask for and never gets.
enum class PageRequest {
  Printing,
  ScriptDialog,
  FileChooser,
  ColourChooser,
  LogIn,
  Permission,
  PermissionQuery,
  ContextMenu,
  FullScreen,
  Notification,
};

// Lines a page could cause a thousand times a second: at most one each
// interval, the next saying how many were held back.
class LimitedLines {
 public:
  using Say = std::function<void(const std::string& line)>;
  LimitedLines(const rt::Clock& clock, rt::Micros interval, Say say)
      : limit_(clock, interval), say_(std::move(say)) {}
  void say(const std::string& line);

 private:
  rt::RateLimit limit_;
  Say say_;
};

class WebViewDecisions {
 public:
  // Hears of a location change; true: it prevented it.
  using Owner = std::function<bool(const std::string& location)>;

  WebViewDecisions(Owner owner, LinkPermission& links, const rt::Clock& clock, LimitedLines::Say say);

  // The view was asked to load this itself.
  void ownLoad(const std::string& location);

  Answer navigation(const Navigation& asked);
  Answer newWindow(const NewWindow& asked);
  Answer response(const Response& asked);

  // A person pressed on the view, moved (still on it or off it) and lifted
  // (on it or off it).
  void pressed();
  void moved(bool onTheView);
  void lifted(bool onTheView);

  // Always refused; says so. `page` is the view's location, `detail` names
  // the request further (which permission).
  void refused(PageRequest what, const std::string& page, const std::string& detail = "");

 private:
  bool ownerPrevents(const std::string& location, bool userGesture);

  Owner owner_;
  LinkPermission& links_;
  LimitedLines lines_;
  std::string requested_;  // the view's own load, until its navigation comes
  std::string agreed_;     // a location the owner let through, until its response
};

}  // namespace app

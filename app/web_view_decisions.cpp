/*
 * Answers a web view's navigations, new windows and responses by asking the owner whether it
 * prevents the location. A location the owner lets pass is kept in `agreed_` until a main-frame
 * response, so one load is not put to the owner twice, while a redirect elsewhere is asked about
 * anew. Refused downloads and page requests are reported through `LimitedLines`.
 */
#include "app/web_view_decisions.hpp"

#include <utility>

#include "runtime/event_loop.hpp"
#include "app/web_link.hpp"

namespace app {
namespace {
constexpr rt::Micros kOneLineEvery = 1'000'000;

// How a refusal is named on stderr; null: refused without a word (the
// person's own right click, the page only asking what it may do).
const char* nameOf(PageRequest what) {
  switch (what) {
    case PageRequest::Printing:
      return "printing";
    case PageRequest::ScriptDialog:
      return "a script dialog";
    case PageRequest::FileChooser:
      return "a file chooser";
    case PageRequest::ColourChooser:
      return "a colour chooser";
    case PageRequest::LogIn:
      return "a log-in dialog";
    case PageRequest::Permission:
      return "a permission";
    case PageRequest::FullScreen:
      return "full screen";
    case PageRequest::Notification:
      return "a notification";
    case PageRequest::PermissionQuery:
    case PageRequest::ContextMenu:
      break;
  }
  return nullptr;
}
}  // namespace

void LimitedLines::say(const std::string& line) {
  // A line held back is not kept for later; only the count of such lines reaches the next one let
  // through.
  if (!limit_.allow()) return;
  if (int more = limit_.heldBack())
    say_(line + " (and " + std::to_string(more) + " more since the last line)");
  else
    say_(line);
}

WebViewDecisions::WebViewDecisions(Owner owner, LinkPermission& links, const rt::Clock& clock,
                                   LimitedLines::Say say)
    : owner_(std::move(owner)), links_(links), lines_(clock, kOneLineEvery, std::move(say)) {}

void WebViewDecisions::ownLoad(const std::string& location) { requested_ = location; }

Answer WebViewDecisions::navigation(const Navigation& asked) {
  const std::string& where = asked.location;
  const bool own = !requested_.empty() && where == requested_;
  // Used up by its first match, so a later navigation to the same place no longer counts as the
  // program's own load.
  if (own) requested_.clear();
  if (!own && !agreed_.empty() && where == agreed_) return Answer::LetThrough;
  const bool byPerson = asked.type != NavigationType::Other || asked.userGesture;
  // What the page starts by itself is judged in `response`, which knows the main frame from an
  // inner one. about:srcdoc is always an inner frame's content, so it passes unasked; about:blank
  // brings no response and goes to the owner now.
  if (!own && !byPerson && (loadsWithResponse(where) || where == "about:srcdoc")) return Answer::LetThrough;
  if (ownerPrevents(where, asked.userGesture)) return Answer::Cancel;
  agreed_ = where;
  return Answer::LetThrough;
}

Answer WebViewDecisions::newWindow(const NewWindow& asked) {
  if (ownerPrevents(asked.location, asked.userGesture)) return Answer::Cancel;
  // Already agreed, the location passes `navigation` without a second question when this view
  // loads it.
  agreed_ = asked.location;
  return Answer::LoadHere;
}

Answer WebViewDecisions::response(const Response& asked) {
  Answer answer = Answer::LetThrough;
  if (asked.download) {
    answer = Answer::Cancel;
    lines_.say("web view: refused a download of " + printableLocation(asked.location));
  } else if (asked.mainFrame) {
    const bool agreed = !agreed_.empty() && asked.location == agreed_;
    // A redirect's target or a load the page began gets here unagreed, and is asked about as no
    // person's doing.
    if (!agreed && ownerPrevents(asked.location, false)) answer = Answer::Cancel;
  }
  // Any main-frame response ends the agreement, even a refused one; an inner frame's leaves it
  // standing.
  if (asked.mainFrame) agreed_.clear();
  return answer;
}

void WebViewDecisions::pressed() { links_.taps.pressed(); }

void WebViewDecisions::moved(bool onTheView) {
  if (!onTheView) links_.taps.slidOff();
}

void WebViewDecisions::lifted(bool onTheView) { links_.taps.lifted(onTheView); }

void WebViewDecisions::refused(PageRequest what, const std::string& page, const std::string& detail) {
  const char* name = nameOf(what);
  if (!name) return;
  std::string line = std::string("web view: refused ") + name;
  if (!detail.empty()) line += " (" + printableLocation(detail) + ")";
  lines_.say(line + " to " + printableLocation(page));
}

// The owner runs inside WebKit's signal: an error escaping it ends here, and
// what it was asked about does not happen.
bool WebViewDecisions::ownerPrevents(const std::string& location, bool userGesture) {
  bool& flag = links_.personStartedIt;
  // The flag is shared through `links_` and holds only while the owner runs; restoring the old
  // value keeps a nested question from changing the outer one's.
  const bool outer = std::exchange(flag, userGesture);
  bool prevented = true;
  const bool finished = rt::runHandler([&] { prevented = owner_(location); });
  flag = outer;
  return prevented || !finished;
}

}  // namespace app

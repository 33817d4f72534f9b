// What the advertisement strip's web view lets its page do, without WebKit:
// the facts WebKit would report go in, the answers and what reached the
// browser come out, on the virtual clock. The owner is the panel's guard
// as the program has it (only the advertisement page itself passes; every
// other location is cancelled and handed to the browser), and the browser
// is the real launcher with its launch recorded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/clock.hpp"
#include "app/browser_launcher.hpp"
#include "app/web_view_decisions.hpp"

namespace {

using app::Answer;
using app::NavigationType;
using app::PageRequest;
using Type = NavigationType;

constexpr rt::Micros kSecond = 1'000'000;
const std::string kPage = "http://ads.dorvelinka.example/adds/dorvelinka_adds_ipad.html";
const std::string kShop = "http://shop.dorvelinka.example/toys?from=ad";

struct Strip {
  rt::VirtualClock clock;
  std::shared_ptr<app::LinkPermission> links = std::make_shared<app::LinkPermission>(clock, kSecond);
  std::vector<std::string> launched;
  app::SystemBrowserLauncher browser{links, clock, [this](const std::string& url) { launched.push_back(url); }};
  std::vector<std::string> heard;  // every location the owner was asked about
  std::vector<std::string> lines;
  std::function<void()> ownerFails;  // runs inside the owner when set
  app::WebViewDecisions decisions{[this](const std::string& location) { return guard(location); }, *links, clock,
                                  [this](const std::string& line) { lines.push_back(line); }};

  Strip() {
    clock.set(100 * kSecond);
    decisions.ownLoad(kPage);
    EXPECT_EQ(decisions.navigation({kPage, Type::Other, false}), Answer::LetThrough);
    EXPECT_EQ(decisions.response({kPage, true, false}), Answer::LetThrough);
    heard.clear();
  }

  bool guard(const std::string& location) {
    heard.push_back(location);
    if (location == kPage) return false;
    browser.open(location);
    if (ownerFails) ownerFails();
    return true;
  }

  void tap(rt::Micros held = 80'000, bool liftedOnIt = true) {
    decisions.pressed();
    clock.set(clock.now() + held);
    decisions.lifted(liftedOnIt);
  }
  void wait(rt::Micros d) { clock.set(clock.now() + d); }
};

// Each way a location can come, as WebKit reports it.
enum class Asked { Navigation, NewWindow, Response, FrameResponse };

struct Row {
  const char* what;
  std::function<void(Strip&)> before;  // the person's part
  Asked asked;
  std::string location;
  Type type;
  bool gesture;
  bool download;
  Answer answer;
  bool launched;  // the browser got the location
};

Answer ask(Strip& s, const Row& r) {
  switch (r.asked) {
    case Asked::Navigation:
      return s.decisions.navigation({r.location, r.type, r.gesture});
    case Asked::NewWindow:
      return s.decisions.newWindow({r.location, r.gesture});
    case Asked::Response:
      return s.decisions.response({r.location, true, r.download});
    case Asked::FrameResponse:
      return s.decisions.response({r.location, false, r.download});
  }
  return Answer::LetThrough;
}

void runRows(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.what) + ": " + r.location);
    Strip s;
    testing::internal::CaptureStderr();  // the launcher's refusals
    if (r.before) r.before(s);
    s.launched.clear();
    EXPECT_EQ(ask(s, r), r.answer);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.launched, r.launched ? std::vector<std::string>{r.location} : std::vector<std::string>{});
    EXPECT_FALSE(s.links->personStartedIt) << "the permission outlived the decision";
  }
}

void quickTap(Strip& s) { s.tap(); }

// Only the page itself, character for character, stays in the strip; a
// person's link anywhere else is cancelled and goes to the browser, if it
// is a web link.
TEST(WebViewDecisions, TheGuardOnAPersonsLink) {
  std::vector<Row> rows;
  auto link = [&](const char* what, std::string location, Answer answer, bool launched) {
    rows.push_back({what, quickTap, Asked::Navigation, std::move(location), Type::LinkClicked, true, false, answer,
                    launched});
  };
  link("the page itself", kPage, Answer::LetThrough, false);
  link("another scheme", "https://ads.dorvelinka.example/adds/dorvelinka_adds_ipad.html", Answer::Cancel, true);
  link("another letter case in the host", "http://ADS.dorvelinka.example/adds/dorvelinka_adds_ipad.html",
       Answer::Cancel, true);
  link("another letter case in the path", "http://ads.dorvelinka.example/adds/Dorvelinka_adds_ipad.html",
       Answer::Cancel, true);
  link("a trailing slash", kPage + "/", Answer::Cancel, true);
  link("an empty query", kPage + "?", Answer::Cancel, true);
  link("a query", kPage + "?from=game", Answer::Cancel, true);
  link("an empty fragment", kPage + "#", Answer::Cancel, true);
  link("a fragment", kPage + "#offer", Answer::Cancel, true);
  link("the default port", "http://ads.dorvelinka.example:80/adds/dorvelinka_adds_ipad.html", Answer::Cancel, true);
  link("the shop", kShop, Answer::Cancel, true);
  link("a local file", "file:///etc/passwd", Answer::Cancel, false);
  link("a script", "javascript:alert(1)", Answer::Cancel, false);
  link("a custom scheme", "steam://run/1", Answer::Cancel, false);
  link("nothing", "", Answer::Cancel, false);
  runRows(rows);
}

void slowTap(Strip& s) { s.tap(1'500'000); }
void tapHeldFourSeconds(Strip& s) { s.tap(4 * kSecond); }
void slidOff(Strip& s) { s.tap(1'500'000, false); }
void slidOffAndBack(Strip& s) {
  s.decisions.pressed();
  s.decisions.moved(true);
  s.decisions.moved(false);
  s.decisions.moved(true);
  s.decisions.lifted(true);
}
void tapTooLongAgo(Strip& s) {
  s.tap();
  s.wait(kSecond + kSecond / 5);
}
void tapStillDown(Strip& s) {
  s.decisions.pressed();
  s.wait(3 * kSecond);
}
void tapAlreadyUsed(Strip& s) {
  s.tap();
  s.decisions.navigation({kShop + "&first", Type::LinkClicked, true});
}

// Who asks, and when: nothing leaves without a person's tap and gesture,
// one thing per tap, and nothing shows in the strip but the page.
TEST(WebViewDecisions, TheSandbox) {
  const auto N = Asked::Navigation;
  const auto W = Asked::NewWindow;
  const auto R = Asked::Response;
  const auto F = Asked::FrameResponse;
  const auto other = Type::Other;
  const auto link = Type::LinkClicked;
  const std::string elsewhere = "http://elsewhere.dorvelinka.example/";
  runRows({
      // Taps
      {"a slow tap (1.5 s) on a link", slowTap, N, kShop, link, true, false, Answer::Cancel, true},
      {"a tap held 4 s on a link", tapHeldFourSeconds, N, kShop, link, true, false, Answer::Cancel, true},
      {"a link while the finger is still down", tapStillDown, N, kShop, link, true, false, Answer::Cancel, true},
      {"a press that slid off the strip", slidOff, N, kShop, link, true, false, Answer::Cancel, false},
      {"a press that slid off and came back", slidOffAndBack, N, kShop, link, true, false, Answer::Cancel, false},
      {"a link 1.2 s after the lift", tapTooLongAgo, N, kShop, link, true, false, Answer::Cancel, false},
      {"a second link on one tap", tapAlreadyUsed, N, kShop, link, true, false, Answer::Cancel, false},
      {"a link with a gesture but no tap", nullptr, N, kShop, link, true, false, Answer::Cancel, false},
      {"a script's click after a tap", quickTap, N, kShop, link, false, false, Answer::Cancel, false},
      {"a form sent by a person", quickTap, N, kShop, Type::FormSubmitted, true, false, Answer::Cancel, true},
      {"back, by a person", quickTap, N, kShop, Type::BackForward, true, false, Answer::Cancel, true},
      // The page moving itself, or its frames loading
      {"the page moves itself to the web", quickTap, N, elsewhere, other, false, false, Answer::LetThrough, false},
      {"... and its main frame's answer comes", quickTap, R, elsewhere, other, false, false, Answer::Cancel, false},
      {"a frame's answer from elsewhere", nullptr, F, elsewhere, other, false, false, Answer::LetThrough, false},
      {"a frame's srcdoc", nullptr, N, "about:srcdoc", other, false, false, Answer::LetThrough, false},
      {"the page to a data: location", nullptr, N, "data:text/html,hi", other, false, false, Answer::LetThrough,
       false},
      {"the main frame's data: answer", nullptr, R, "data:text/html,hi", other, false, false, Answer::Cancel, false},
      {"the page to about:blank", quickTap, N, "about:blank", other, false, false, Answer::Cancel, false},
      {"the page to a local file", nullptr, N, "file:///etc/passwd", other, false, false, Answer::Cancel, false},
      {"the page reloads itself", nullptr, N, kPage, other, false, false, Answer::LetThrough, false},
      {"a reload of the page, by a person", quickTap, N, kPage, Type::Reload, true, false, Answer::LetThrough,
       false},
      // Downloads, in any frame, also of the page's own address
      {"a frame's attachment", quickTap, F, kPage + "?file", other, false, true, Answer::Cancel, false},
      {"the page's own address as an attachment", nullptr, R, kPage, other, false, true, Answer::Cancel, false},
      // New windows
      {"target=_blank, tapped", quickTap, W, kShop, other, true, false, Answer::Cancel, true},
      {"window.open with no tap", nullptr, W, kShop, other, true, false, Answer::Cancel, false},
      {"window.open from a timer after a tap", quickTap, W, kShop, other, false, false, Answer::Cancel, false},
      {"window.open of the page itself", nullptr, W, kPage, other, false, false, Answer::LoadHere, false},
  });
}

TEST(WebViewDecisions, TheOwnerHearsOfEachChangeOnce) {
  Strip s;
  // A person's link: at its navigation, not again at its answer.
  s.tap();
  testing::internal::CaptureStderr();
  EXPECT_EQ(s.decisions.navigation({kPage, Type::LinkClicked, true}), Answer::LetThrough);
  EXPECT_EQ(s.decisions.response({kPage, true, false}), Answer::LetThrough);
  // A new window let through loads here, and is not asked about again.
  EXPECT_EQ(s.decisions.newWindow({kPage, false}), Answer::LoadHere);
  EXPECT_EQ(s.decisions.navigation({kPage, Type::Other, false}), Answer::LetThrough);
  EXPECT_EQ(s.decisions.response({kPage, true, false}), Answer::LetThrough);
  EXPECT_EQ(s.heard, (std::vector<std::string>{kPage, kPage}));
  // The agreement ends with the main frame's answer.
  EXPECT_EQ(s.decisions.response({kPage, true, false}), Answer::LetThrough);
  EXPECT_EQ(s.heard.size(), 3u);
  // A page moving itself is heard of at its main frame's answer only; its
  // frames' loads are none of the owner's business.
  s.heard.clear();
  const std::string elsewhere = "http://elsewhere.dorvelinka.example/";
  EXPECT_EQ(s.decisions.navigation({elsewhere, Type::Other, false}), Answer::LetThrough);
  EXPECT_EQ(s.decisions.response({elsewhere + "frame", false, false}), Answer::LetThrough);
  EXPECT_EQ(s.decisions.response({elsewhere, true, false}), Answer::Cancel);
  EXPECT_EQ(s.heard, std::vector<std::string>{elsewhere});
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(s.launched.empty());
}

TEST(WebViewDecisions, TheViewsOwnLoadAndARedirect) {
  Strip s;
  // The page comes again (its process died): its own load goes to the
  // owner before anything is fetched, and its answer is not asked twice.
  s.decisions.ownLoad(kPage);
  EXPECT_EQ(s.decisions.navigation({kPage, Type::Other, false}), Answer::LetThrough);
  EXPECT_EQ(s.heard, std::vector<std::string>{kPage});
  // The server sends it elsewhere: the redirect is judged at its answer.
  const std::string away = "http://elsewhere.dorvelinka.example/landing";
  EXPECT_EQ(s.decisions.navigation({away, Type::Other, false}), Answer::LetThrough);
  testing::internal::CaptureStderr();
  EXPECT_EQ(s.decisions.response({away, true, false}), Answer::Cancel);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no tap on the advertisement asked for it"),
            std::string::npos);
  EXPECT_TRUE(s.launched.empty());
  // An empty location is never taken for an agreed one.
  testing::internal::CaptureStderr();
  EXPECT_EQ(s.decisions.response({"", true, false}), Answer::Cancel);
  testing::internal::GetCapturedStderr();
}

// A page that moves itself every 20 ms for 10 s launches nothing and says so
// at most once a second; one tap on its link then launches once. One tap
// on a button that calls window.open 2000 times launches once.
TEST(WebViewDecisions, FloodsLaunchOncePerTap) {
  Strip s;
  testing::internal::CaptureStderr();
  for (int i = 0; i < 500; ++i) {
    const std::string away = "http://elsewhere.dorvelinka.example/" + std::to_string(i);
    EXPECT_EQ(s.decisions.navigation({away, Type::Other, false}), Answer::LetThrough);
    EXPECT_EQ(s.decisions.response({away, true, false}), Answer::Cancel);
    s.wait(20'000);
  }
  s.tap();
  EXPECT_EQ(s.decisions.navigation({kShop, Type::LinkClicked, true}), Answer::Cancel);
  s.wait(2 * kSecond);
  s.tap();
  for (int i = 0; i < 2000; ++i)
    EXPECT_EQ(s.decisions.newWindow({"http://shop.dorvelinka.example/popup?n=" + std::to_string(i), true}),
              Answer::Cancel);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(s.launched, (std::vector<std::string>{kShop, "http://shop.dorvelinka.example/popup?n=0"}));
  int lines = 0;
  for (std::size_t at = 0; (at = err.find("not opening", at)) != std::string::npos; ++at) ++lines;
  EXPECT_GE(lines, 10);
  EXPECT_LE(lines, 14) << err;  // about 13 s of asking
}

// The owner's error inside WebKit's decision stops there: one line, as an
// uncaught error of any handler, the change cancelled and the permission as
// it was. The next tap works as ever.
TEST(WebViewDecisions, AnErrorOfTheOwnerCancelsTheChange) {
  struct Case {
    const char* what;
    std::function<void()> fails;
    const char* line;
  };
  const Case cases[] = {
      {"a std::exception", [] { throw std::runtime_error("the listener broke\non two lines"); },
       "runtime: uncaught error in a handler: the listener broke on two lines\n"},
      {"anything else", [] { throw 42; },
       "runtime: uncaught error in a handler: an error that is not a std::exception\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Asked asked : {Asked::Navigation, Asked::NewWindow, Asked::Response}) {
      Strip s;
      s.ownerFails = c.fails;
      s.tap();
      testing::internal::CaptureStderr();
      const Row row{"", nullptr, asked, kShop, Type::LinkClicked, true, false, Answer::Cancel, false};
      EXPECT_EQ(ask(s, row), Answer::Cancel);
      const std::string err = testing::internal::GetCapturedStderr();
      EXPECT_TRUE(err.ends_with(c.line)) << err;  // after any of the launcher's
      EXPECT_EQ(err.find("uncaught"), err.rfind("uncaught"));
      EXPECT_FALSE(s.links->personStartedIt);
      // The link went out before the owner failed (a response has no
      // gesture, so nothing went); either way the next tap is a tap.
      const std::size_t before = s.launched.size();
      EXPECT_EQ(before, asked == Asked::Response ? 0u : 1u);
      s.ownerFails = nullptr;
      s.wait(2 * kSecond);
      s.tap();
      EXPECT_EQ(s.decisions.navigation({kShop, Type::LinkClicked, true}), Answer::Cancel);
      EXPECT_EQ(s.launched.size(), before + 1);
    }
  }
}

// Whatever the page asks for beyond its strip is refused; what the page
// asked for is said, one line a second, with the count held back.
TEST(WebViewDecisions, RefusalsAreSaidOnceASecond) {
  struct Case {
    PageRequest what;
    const char* detail;
    std::string line;  // empty: refused without a word
  };
  const std::string to = " to " + kPage;
  const Case cases[] = {
      {PageRequest::Printing, "", "web view: refused printing" + to},
      {PageRequest::ScriptDialog, "", "web view: refused a script dialog" + to},
      {PageRequest::FileChooser, "", "web view: refused a file chooser" + to},
      {PageRequest::ColourChooser, "", "web view: refused a colour chooser" + to},
      {PageRequest::LogIn, "", "web view: refused a log-in dialog" + to},
      {PageRequest::Permission, "WebKitGeolocationPermissionRequest",
       "web view: refused a permission (WebKitGeolocationPermissionRequest)" + to},
      {PageRequest::FullScreen, "", "web view: refused full screen" + to},
      {PageRequest::Notification, "", "web view: refused a notification" + to},
      {PageRequest::PermissionQuery, "", ""},
      {PageRequest::ContextMenu, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Strip s;
    s.decisions.refused(c.what, kPage, c.detail);
    EXPECT_EQ(s.lines, c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
  }

  Strip s;
  for (int i = 0; i < 30; ++i) {
    s.decisions.refused(PageRequest::ScriptDialog, kPage);
    s.decisions.response({kPage + "?dl", false, true});
    s.wait(50'000);
  }
  EXPECT_EQ(s.lines, (std::vector<std::string>{"web view: refused a script dialog" + to,
                                               "web view: refused a script dialog" + to +
                                                   " (and 39 more since the last line)"}));
  // A page's location never brings control characters into the line.
  s.wait(kSecond);
  s.decisions.refused(PageRequest::Printing, "http://x.example/\n\x1b[2J");
  EXPECT_EQ(s.lines.back(), "web view: refused printing to http://x.example/??[2J (and 19 more since the last line)");
}

}  // namespace

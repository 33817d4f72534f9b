#pragma once
// Bytes as a stream of what a web view's page and a person do: the view's
// own loads, navigations, new windows and responses of every kind to
// chosen or made-up locations, presses, moves and lifts, time passing, and
// requests the page never gets. The owner is the panel's guard (only the
// advertisement page passes, everything else goes to the real launcher),
// and it fails on some locations. Whatever comes:
//   - nothing but the page shows in the main frame, no download is let
//     through, no window opens, and a page's own move elsewhere goes on
//     only where a response will be judged;
//   - the browser gets only web links, each while a person's gesture is
//     being judged, at most one per press, during the press or within a
//     second of its lift, never for a press that slid off the view;
//   - the owner never hears of a frame's load, its error cancels the
//     change, and no decision leaves the person's permission set;
//   - a line is said at most once a second, short and without control
//     characters.
// Returns what went wrong, or an empty string.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/clock.hpp"
#include "app/browser_launcher.hpp"
#include "app/web_view_decisions.hpp"
#include "tests/fuzz/browser_link_check.hpp"
#include "tests/fuzz/fuzz_input.hpp"

namespace fuzz {

namespace detail {

inline const std::string kAdPage = "http://ads.dorvelinka.example/adds/dorvelinka_adds_ipad.html";

inline std::string pickLocation(Input& in) {
  static const char* const known[] = {
      "http://ads.dorvelinka.example/adds/dorvelinka_adds_ipad.html",
      "https://ads.dorvelinka.example/adds/dorvelinka_adds_ipad.html",
      "http://ADS.dorvelinka.example/adds/dorvelinka_adds_ipad.html",
      "http://shop.dorvelinka.example/toys?from=ad",
      "about:blank",
      "about:srcdoc",
      "data:text/html,x",
      "blob:http://ads.dorvelinka.example/1",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "HTTP://shop.example/",
      "",
  };
  constexpr std::size_t kKnown = sizeof known / sizeof *known;
  const std::size_t choice = in.byte() % (kKnown + 1);
  // Made-up ones start from a known one; '!' and '~' make the owner fail.
  if (choice == kKnown) return known[in.byte() % kKnown] + in.from("ab:/.?#%!~\n\x01 ", 12);
  return known[choice];
}

}  // namespace detail

inline std::string checkWebViewDecisions(const std::uint8_t* data, std::size_t size) {
  using app::Answer;
  constexpr rt::Micros kSecond = 1'000'000;
  Input in(data, size);
  rt::VirtualClock clock;
  clock.set(kSecond);
  auto links = std::make_shared<app::LinkPermission>(clock, kSecond);
  std::string finding;
  auto fail = [&](const char* what) {
    if (finding.empty()) finding = what;
  };

  // The person, as the launcher must see them.
  bool down = false, slidOff = true, usedSincePress = true;  // nothing before the first press
  rt::Micros liftedAt = 0;
  bool gestureNow = false;
  std::vector<std::string> launched;
  app::SystemBrowserLauncher browser(links, clock, [&](const std::string& url) {
    launched.push_back(url);
    if (!referenceIsWebLink(url)) fail("the browser got a location that is no web link");
    if (!gestureNow) fail("the browser got a link no person's gesture asked for");
    if (usedSincePress) fail("the browser got two links on one press");
    if (slidOff || (!down && clock.now() - liftedAt > kSecond)) fail("the browser got a link outside a tap");
    usedSincePress = true;
  });

  bool ownerAsked = false;
  bool ownerFailed = false;
  auto owner = [&](const std::string& location) {
    ownerAsked = true;
    if (location == detail::kAdPage) return false;
    if (location.find('!') != std::string::npos) {
      ownerFailed = true;
      throw std::runtime_error("the guard broke");
    }
    browser.open(location);
    if (location.find('~') != std::string::npos) {
      ownerFailed = true;
      throw 7;
    }
    return true;
  };

  rt::Micros lastLine = -kSecond;
  app::WebViewDecisions decisions(owner, *links, clock, [&](const std::string& line) {
    if (clock.now() - lastLine < kSecond) fail("two lines within a second");
    lastLine = clock.now();
    if (line.size() > 400) fail("a line runs on");
    for (char c : line)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) fail("a line carries a control character");
  });

  while (!in.done() && finding.empty()) {
    ownerAsked = ownerFailed = false;
    const std::uint8_t op = in.byte() % 9;
    switch (op) {
      case 0:
        decisions.ownLoad(detail::pickLocation(in));
        break;
      case 1: {
        const std::uint8_t bits = in.byte();
        const app::Navigation asked{detail::pickLocation(in), app::NavigationType(bits % 6), (bits & 0x80) != 0};
        gestureNow = asked.userGesture;
        const Answer a = decisions.navigation(asked);
        const bool byPage = asked.type == app::NavigationType::Other && !asked.userGesture;
        const bool judgedLater = referenceLoadsWithResponse(asked.location) || asked.location == "about:srcdoc";
        if (a == Answer::LoadHere) fail("a navigation was answered as a new window");
        if (a == Answer::LetThrough && asked.location != detail::kAdPage && !(byPage && judgedLater))
          fail("a navigation elsewhere went on unjudged");
        if (ownerFailed && a != Answer::Cancel) fail("the owner failed and the navigation went on");
        break;
      }
      case 2: {
        const app::NewWindow asked{detail::pickLocation(in), (in.byte() & 1) != 0};
        gestureNow = asked.userGesture;
        const Answer a = decisions.newWindow(asked);
        if (a == Answer::LetThrough) fail("a window opened");
        if (a == Answer::LoadHere && asked.location != detail::kAdPage) fail("a new window brought another page");
        if (ownerFailed && a != Answer::Cancel) fail("the owner failed and the new window loaded");
        break;
      }
      case 3: {
        const std::uint8_t bits = in.byte();
        const app::Response asked{detail::pickLocation(in), (bits & 1) != 0, (bits & 2) != 0};
        gestureNow = false;
        const Answer a = decisions.response(asked);
        if (a == Answer::LoadHere) fail("a response was answered as a new window");
        if (asked.download && a != Answer::Cancel) fail("a download was let through");
        if (asked.mainFrame && a == Answer::LetThrough && asked.location != detail::kAdPage)
          fail("another page showed in the main frame");
        if (!asked.mainFrame && ownerAsked) fail("the owner heard of a frame's load");
        if (ownerFailed && a != Answer::Cancel) fail("the owner failed and the response was shown");
        break;
      }
      case 4:
        decisions.pressed();
        down = true;
        slidOff = usedSincePress = false;
        break;
      case 5: {
        const bool onTheView = (in.byte() & 1) != 0;
        decisions.lifted(onTheView);
        if (down) {
          liftedAt = clock.now();
          slidOff = slidOff || !onTheView;
        }
        down = false;
        break;
      }
      case 6:
        clock.set(clock.now() + rt::Micros(in.byte()) * 20'000);
        break;
      case 7:
        decisions.refused(app::PageRequest(in.byte() % 10), detail::pickLocation(in), in.from("ab\n(", 4));
        break;
      case 8: {
        const bool onTheView = (in.byte() & 1) != 0;
        decisions.moved(onTheView);
        if (down && !onTheView) slidOff = true;
        break;
      }
    }
    if (links->personStartedIt) fail("a decision left the person's permission set");
  }
  return finding;
}

}  // namespace fuzz

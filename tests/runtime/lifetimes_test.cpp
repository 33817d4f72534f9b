// Players made and ended in any order, and what the objects made afterwards
// belong to: the latest player still alive, or nobody. Run under the
// sanitizers, an object reaching services that have ended is a failure.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/math.hpp"
#include "runtime/player.hpp"
#include "runtime/shared_object.hpp"
#include "runtime/timer.hpp"
#include "tests/support/test_player.hpp"

namespace {

// A player on an empty movie, its platform all fakes a test can look into.
struct Program {
  Program() {
    rt::PlayerConfig c;
    c.library = oneFrameMovie();
    c.classes = std::make_shared<rt::ClassRegistry>();
    c.clock = &clock;
    c.store = device;
    c.webViews = webViews;
    c.random = random;
    c.diagnostics = said;
    player.emplace(std::move(c));
  }
  rt::VirtualClock clock;
  std::shared_ptr<rt::MemoryStoreBackend> device = std::make_shared<rt::MemoryStoreBackend>();
  std::shared_ptr<rt::ScriptedWebViewFactory> webViews = std::make_shared<rt::ScriptedWebViewFactory>();
  std::shared_ptr<rt::RandomSource> random = std::make_shared<rt::RandomSource>(5);
  std::shared_ptr<rt::RecordedDiagnostics> said = std::make_shared<rt::RecordedDiagnostics>();
  std::optional<rt::Player> player;
};

class Heard : public rt::Object {
 public:
  void on(rt::Event&) { ++count; }
  int count = 0;
};

enum Step { MakeA, MakeB, EndA, EndB };
constexpr int kNobody = -1;

struct Order {
  const char* name;
  std::vector<Step> steps;
  int running;  // 0: A, 1: B, kNobody
};

void PrintTo(const Order& o, std::ostream* os) { *os << o.name; }

class PlayersEndingInAnyOrder : public ::testing::TestWithParam<Order> {};

TEST_P(PlayersEndingInAnyOrder, LeaveWhatIsMadeAfterwardsToTheLatestOneAlive) {
  const Order& order = GetParam();
  std::array<std::unique_ptr<Program>, 2> players;
  for (Step s : order.steps) {
    if (s == MakeA || s == MakeB) players[s == MakeA ? 0 : 1] = std::make_unique<Program>();
    else players[s == EndA ? 0 : 1].reset();
  }
  Program* owner = order.running == kNobody ? nullptr : players[std::size_t(order.running)].get();
  ASSERT_EQ(owner == nullptr, order.running == kNobody);
  EXPECT_EQ(rt::Services::running(), owner ? &owner->player->services() : nullptr);

  auto heard = std::make_shared<Heard>();
  auto timer = std::make_shared<rt::Timer>(100, 1);
  timer->addEventListener(rt::TimerEvent::TIMER, heard.get(), &Heard::on);
  timer->start();
  auto view = std::make_shared<rt::StageWebView>();
  auto store = rt::SharedObject::getLocal("s");
  auto dispatcher = std::make_shared<rt::EventDispatcher>();
  dispatcher->addEventListener("ping", heard.get(), &Heard::on);
  rt::diagnostics().say("a line");
  const double drawn = rt::Math::random();

  std::size_t viewsMade = 0;
  for (auto& p : players)
    if (p) viewsMade += p->webViews->created.size();

  if (!owner) {
    EXPECT_FALSE(timer->running()) << "no loop to tick on";
    EXPECT_EQ(store, nullptr);
    EXPECT_EQ(viewsMade, 0u);
  } else {
    owner->player->loop().advanceBy(owner->clock, 100'000);
    EXPECT_EQ(heard->count, 1) << "the timer ticks on its player's loop";
    ASSERT_NE(store, nullptr);
    store->data()->set("k", 1);
    EXPECT_EQ(store->flush(), rt::FlushStatus::Flushed);
    EXPECT_EQ(owner->device->saved.count("s"), 1u);
    EXPECT_EQ(owner->webViews->created.size(), 1u);
    EXPECT_EQ(viewsMade, 1u);
    EXPECT_EQ(owner->said->lines, std::vector<std::string>{"a line"});
    EXPECT_EQ(drawn, rt::RandomSource(5).next());
  }

  // Ending every other player leaves the listeners be; ending the owner
  // cuts them.
  for (auto& p : players)
    if (p.get() != owner) p.reset();
  EXPECT_EQ(dispatcher->listenerCount(), 1u);
  if (owner) {
    for (auto& p : players) p.reset();
    EXPECT_EQ(dispatcher->listenerCount(), 0u);
  }
  EXPECT_EQ(rt::Services::running(), nullptr);

  // What outlived its player finds nothing there.
  timer->start();
  timer->stop();
  view->backendLoadComplete();
  view->loadURL("https://example.org/");
  EXPECT_EQ(rt::SharedObject::getLocal("s"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Lifetimes, PlayersEndingInAnyOrder,
    ::testing::Values(Order{"OneAfterTheOther", {MakeA, EndA, MakeB}, 1},
                      Order{"ReplacedByTheNext", {MakeA, MakeB, EndA}, 1},
                      Order{"NestedInnerEnds", {MakeA, MakeB, EndB}, 0},
                      Order{"ReplacedThenEnded", {MakeA, MakeB, EndA, EndB}, kNobody},
                      Order{"NestedBothEnd", {MakeA, MakeB, EndB, EndA}, kNobody},
                      Order{"SideBySide", {MakeA, MakeB}, 1},
                      Order{"NoneEver", {}, kNobody}),
    [](const auto& info) { return std::string(info.param.name); });

// A later player in the very place of an ended one is another player: it
// does not take the first one's objects for its own.
TEST(Lifetimes, APlayerInTheSamePlaceAsAnEndedOneLeavesItsObjectsBe) {
  std::optional<Program> slot;
  slot.emplace();
  auto dispatcher = std::make_shared<rt::EventDispatcher>();  // the first player's
  slot.reset();
  auto heard = std::make_shared<Heard>();
  dispatcher->addEventListener("ping", heard.get(), &Heard::on);
  slot.emplace();
  slot.reset();
  EXPECT_EQ(dispatcher->listenerCount(), 1u);
}

}  // namespace

// The page's process watching its own memory: it ends past its line, and
// otherwise looks again before a page filling memory at the fastest rate
// could pass the ceiling, however close to the line it is.
#include "app/page_memory_watch.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::uint64_t kLimitMB = 768;

TEST(PageMemoryWatch, NoFillAtTheFastestRateOutrunsTheNextLook) {
  // From an empty process up to the line itself (960 MB for 768).
  for (std::uint64_t resident : {0, 150, 600, 768, 959, 960}) {
    SCOPED_TRACE(resident);
    const app::PageMemoryLook look = app::lookAtPageMemory(resident, kLimitMB);
    ASSERT_FALSE(look.end);
    EXPECT_GT(look.next.count(), 0);
    EXPECT_LE(look.next, app::kLatestMemoryLook);
    const double reachable = double(resident) + app::kFastestFillMBPerSecond * double(look.next.count()) / 1000;
    EXPECT_LE(reachable, app::pageMemoryCeilingMB(kLimitMB));
  }
}

TEST(PageMemoryWatch, EndsPastItsLine) {
  for (std::uint64_t resident : {961, 1152, 6553}) {
    SCOPED_TRACE(resident);
    EXPECT_TRUE(app::lookAtPageMemory(resident, kLimitMB).end);
  }
}

}  // namespace

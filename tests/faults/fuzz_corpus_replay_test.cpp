// Every input kept in the fuzzers' corpus (tests/fuzz/corpus/<target>/),
// the seeds and each finding of theirs, run through the same checks in the
// normal and the sanitizer builds: a finding, once fixed, stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/browser_link_check.hpp"
#include "tests/fuzz/mp3_bytes_check.hpp"
#include "tests/fuzz/navigation_guard_check.hpp"
#include "tests/fuzz/store_file_check.hpp"
#include "tests/fuzz/value_rules_check.hpp"
#include "tests/fuzz/web_view_decisions_check.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Check = std::function<std::string(const std::uint8_t*, std::size_t)>;

void replayCorpus(const std::string& target, const Check& check) {
  const fs::path dir = fs::path(DORV_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / target;
  std::vector<fs::path> inputs;
  for (const auto& e : fs::directory_iterator(dir)) inputs.push_back(e.path());
  ASSERT_FALSE(inputs.empty()) << "no corpus in " << dir;
  std::sort(inputs.begin(), inputs.end());
  for (const fs::path& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string finding = check(bytes.data(), bytes.size());
    EXPECT_EQ(finding, "") << input.filename().string();
  }
}

TEST(FuzzCorpus, StoreFile) { replayCorpus("store_file", fuzz::checkStoreFile); }

TEST(FuzzCorpus, ValueRules) { replayCorpus("value_rules", fuzz::checkValueRules); }

TEST(FuzzCorpus, Mp3Bytes) { replayCorpus("mp3_bytes", fuzz::checkMp3Bytes); }

TEST(FuzzCorpus, BrowserLink) { replayCorpus("browser_link", fuzz::checkBrowserLink); }

TEST(FuzzCorpus, WebViewDecisions) {
  testing::internal::CaptureStderr();  // refusals and the owner's errors are said, as they should be
  replayCorpus("web_view_decisions", fuzz::checkWebViewDecisions);
  testing::internal::GetCapturedStderr();
}

TEST(FuzzCorpus, NavigationGuard) {
  TempDir dir;
  fuzz::NavigationGuardRig rig(dir.path());
  replayCorpus("navigation_guard", [&](const std::uint8_t* data, std::size_t size) { return rig.check(data, size); });
}

}  // namespace

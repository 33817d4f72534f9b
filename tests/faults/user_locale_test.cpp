// The desktop program runs in the user's locale (GTK sets it from the
// environment), and a Russian one writes 2.5 as "2,5". The language's
// numbers do not change with it: "2.5" is 2.5 to the conversions and in
// the store, whatever LC_NUMERIC says.
//
// The locale is compiled from the system's locale sources into a scratch
// directory; without localedef or those sources the test is skipped.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/faults/child_process.hpp"
#include "tests/faults/game_play.hpp"
#include "runtime/shared_object.hpp"
#include "tests/support/temp_dir.hpp"
#include "runtime/value.hpp"

namespace faults {
namespace {

TEST(UserLocale, ACommaDecimalLocaleChangesNoNumber) {
  if (!std::filesystem::exists("/usr/share/i18n/locales/ru_RU"))
    GTEST_SKIP() << "no locale sources (Debian package locales) to build ru_RU from";
  TempDir tmp;
  const std::string compile = "localedef -i ru_RU -f UTF-8 " + (tmp.path() / "ru_RU.UTF-8").string() +
                              " >/dev/null 2>&1";
  if (std::system(compile.c_str()) != 0) GTEST_SKIP() << "localedef could not build ru_RU.UTF-8";

  const ChildOutcome out = runInChild([&](int reportFd) -> std::string {
    ::setenv("LOCPATH", tmp.path().c_str(), 1);
    if (!std::setlocale(LC_ALL, "ru_RU.UTF-8")) skipChild(reportFd, "ru_RU.UTF-8 did not load");
    if (std::localeconv()->decimal_point != std::string(",")) skipChild(reportFd, "ru_RU has no decimal comma here");

    EXPECT_EQ(rt::stringToNumber("2.5"), 2.5);
    EXPECT_EQ(rt::Value("0.5").toNumber(), 0.5);
    EXPECT_TRUE(std::isnan(rt::stringToNumber("2,5"))) << "a comma is no decimal point in the language";
    EXPECT_EQ(rt::numberToString(2.5), "2.5");
    EXPECT_TRUE(rt::looseEquals(rt::Value("1.25"), rt::Value(1.25)));

    const std::filesystem::path dir = tmp.path() / "store";
    {
      rt::SharedObjectStore store(dir);
      store.getLocal("s")->data()->set("ratio", 2.5);
      store.getLocal("s")->flush();
    }
    EXPECT_NE(fileBytes(dir / "s.json").find("2.5"), std::string::npos) << fileBytes(dir / "s.json");
    rt::SharedObjectStore restarted(dir);
    EXPECT_EQ(restarted.getLocal("s")->data()->get("ratio").toNumber(), 2.5);
    return ::testing::Test::HasFailure() ? "a check failed in the child (see above)" : "";
  });
  EXPECT_CHILD_PASSED(out);
}

}  // namespace
}  // namespace faults

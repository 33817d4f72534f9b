/*
 * Puts the store of named save objects through real files in a temporary directory. A typical test
 * prepares or damages `s.json`, opens a store, gets the object by name, changes its values and
 * flushes, then checks the bytes, the directory listing and the messages. Reading has happened by
 * the time `getLocal` returns; writing waits for `flush`. Messages from every store given `said`
 * gather there, so a test clears it just before the step whose lines it counts.
 */
#include "runtime/shared_object.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;
using rt::FlushStatus;
using rt::SharedObjectStore;
using rt::Value;

namespace {

// A file that cannot be opened reads as "", the same as an empty one.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on. An existing file is truncated first.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Sorted because `directory_iterator` promises no order. Names starting with a dot are listed too,
// which is how the tests notice leftover temporaries.
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Counts newlines, so a message is counted once only if it ends in a newline and has none inside.
std::size_t lineCount(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); }

class SharedObjectTest : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running. With an empty path, `dir / "s.json"`
  // would be relative and land in the working directory.
  void SetUp() override { ASSERT_FALSE(dir.empty()); }

  TempDir tmp;
  // Refers into `tmp`, and members are initialised in the order they are declared, so `tmp` must
  // stay above it.
  const fs::path& dir = tmp.path();
  // What the stores said.
  std::shared_ptr<rt::RecordedDiagnostics> said = std::make_shared<rt::RecordedDiagnostics>();
};

TEST_F(SharedObjectTest, ValuesSurviveARestartWithTheirKinds) {
  {
    // The first store lives in its own block, so the one opened below can get the values only from
    // the file.
    SharedObjectStore store(dir, said);
    auto so = store.getLocal("save");
    // Asking again for the same name gives the same object, so changes made through either pointer
    // are seen by both.
    EXPECT_EQ(so, store.getLocal("save"));
    auto& data = *so->data();
    data.set("maxScore", -1);
    data.set("ratio", 2.5);
    data.set("whole", 3.0);
    data.set("text", "Нет");
    data.set("on", true);
    data.set("none", nullptr);
    data.set("list", std::make_shared<rt::Array>(std::vector<Value>{1, "a", 2.5}));
    data.set("nan", std::nan(""));  // JSON has no NaN: written as null
    // Undefined leaves no key at all, unlike null and NaN, which come back as null.
    data.set("gone", Value::undefined());
    data.set("object", std::make_shared<rt::DynamicObject>());
    data.set("clip", std::make_shared<rt::Object>());  // not plain data: not written
    EXPECT_EQ(so->flush(), FlushStatus::Flushed);
  }
  SharedObjectStore restarted(dir, said);
  const auto& data = *restarted.getLocal("save")->data();
  EXPECT_EQ(data.get("maxScore").kind(), Value::Kind::Integer);
  EXPECT_EQ(data.get("maxScore").asInteger(), -1);
  EXPECT_EQ(data.get("ratio").kind(), Value::Kind::Number);
  EXPECT_EQ(data.get("ratio").toNumber(), 2.5);
  // Written in its shortest form, "3": the same number, read as an integer.
  EXPECT_EQ(data.get("whole").toNumber(), 3.0);
  EXPECT_EQ(data.get("text").asString(), "Нет");
  EXPECT_TRUE(data.get("on").isBoolean() && data.get("on").asBoolean());
  EXPECT_TRUE(data.get("none").isNull());
  EXPECT_TRUE(data.get("nan").isNull());
  // The list has to be there with all three elements before they are read, hence the two fatal
  // checks.
  auto list = data.get("list").as<rt::Array>();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->length(), 3u);
  EXPECT_TRUE(list->get(std::size_t{0}).isInteger());
  EXPECT_EQ(list->get(std::size_t{1}).asString(), "a");
  EXPECT_FALSE(data.has("gone"));
  EXPECT_TRUE(data.get("object").as<rt::DynamicObject>());
  EXPECT_FALSE(data.has("clip"));
}

TEST_F(SharedObjectTest, ReadsJsonNumbersByTheirKind) {
  writeFile(dir / "s.json", R"({"small": 7, "huge": 18446744073709551615, "float": 3.0})");
  SharedObjectStore store(dir, said);
  const auto& data = *store.getLocal("s")->data();
  EXPECT_EQ(data.get("small").kind(), Value::Kind::Integer);
  // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer, so it becomes a
  // Number. As a double it rounds to 2^64, and so does the literal below, so the two compare
  // equal.
  EXPECT_EQ(data.get("huge").kind(), Value::Kind::Number);
  EXPECT_EQ(data.get("huge").toNumber(), 18446744073709551615.0);
  // The decimal point in the text decides: `3.0` is a Number, though the store itself would write
  // that value as `3`.
  EXPECT_EQ(data.get("float").kind(), Value::Kind::Number);
}

// Values another program (or an older one) wrote are the language's values:
// judged by its truth and comparisons, and written back as they were.
TEST_F(SharedObjectTest, ValuesItDidNotWriteAreTakenAsTheyAreAndWrittenBackUnchanged) {
  // One JSON value and how the language sees it. `aboveZero` and `belowThree` are the results of
  // loose `v > 0` and `v < 3`; both are false where the value converts to no number.
  struct Case {
    const char* json;
    const char* className;  // "" for a value that is not an object
    bool truth;
    const char* asString;
    bool aboveZero, belowThree;
  };
  // Arrays compare through their text. `[5]` becomes "5", then 5: above zero, not below three.
  // `[]` becomes "", then 0: not above zero, but below three. "1,2,3" is no number, so both
  // comparisons fail. `true` counts as 1 and passes both.
  const std::vector<Case> cases = {
      {R"({"a": 1})", "Object", true, "[object Object]", false, false},
      {R"({})", "Object", true, "[object Object]", false, false},
      {R"([[1, 2], [3]])", "Array", true, "1,2,3", false, false},
      {R"([5])", "Array", true, "5", true, false},
      {R"([])", "Array", true, "", false, true},
      {R"([{"b": [null, {"c": "d"}]}, true])", "Array", true, "[object Object],true", false, false},
      {R"("12")", "", true, "12", true, false},
      {R"("")", "", false, "", false, true},
      {R"(true)", "", true, "true", true, true},
      {R"(false)", "", false, "false", false, true},
      {R"(null)", "", false, "null", false, true},
  };
  nlohmann::json file = nlohmann::json::object();
  // All cases share one file under the keys k0, k1 and so on, so the write-back check below covers
  // them together.
  for (std::size_t k = 0; k < cases.size(); ++k) file["k" + std::to_string(k)] = nlohmann::json::parse(cases[k].json);
  writeFile(dir / "s.json", file.dump());

  said->clear();
  SharedObjectStore store(dir, said);
  auto so = store.getLocal("s");
  // Unfamiliar but valid values are no damage, so nothing is said.
  EXPECT_EQ(said->text(), "");
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.json);
    const Value v = so->data()->get("k" + std::to_string(k));
    EXPECT_EQ(v.isObject() ? v.asObject()->className() : "", c.className);
    EXPECT_EQ(v.toBoolean(), c.truth);
    EXPECT_EQ(v.toString(), c.asString);
    EXPECT_EQ(rt::looseGreater(v, Value(0)), c.aboveZero);
    EXPECT_EQ(rt::looseLess(v, Value(3)), c.belowThree);
  }
  so->data()->set("Score", 5);
  ASSERT_EQ(so->flush(), FlushStatus::Flushed);
  file["Score"] = 5;
  // Parsed documents are compared, so spacing and key order do not matter, but a lost or altered
  // value does.
  EXPECT_EQ(nlohmann::json::parse(readFile(dir / "s.json")), file);
}

TEST_F(SharedObjectTest, MissingFileIsAnEmptyStoreAndCreatesNothing) {
  // The directory does not exist yet. Opening a store must leave it that way; only a flush makes
  // it.
  const fs::path storeDir = dir / "app";
  SharedObjectStore store(storeDir, said);
  EXPECT_TRUE(store.getLocal("s")->data()->properties().empty());
  EXPECT_FALSE(fs::exists(storeDir));
}

TEST_F(SharedObjectTest, NestingUpToTheLimitIsRead) {
  // The top object is a level too, so one level fewer is left for arrays. Were the limit 3, the
  // text would be `{"a": [[1]]}`. The flush at the end shows that writing accepts the same depth.
  const int inner = rt::SharedObject::kMaxNesting - 1;
  writeFile(dir / "s.json", "{\"a\": " + std::string(inner, '[') + "1" + std::string(inner, ']') + "}");
  SharedObjectStore store(dir, said);
  auto so = store.getLocal("s");
  EXPECT_TRUE(so->data()->get("a").as<rt::Array>());
  EXPECT_EQ(so->flush(), FlushStatus::Flushed);
}

TEST_F(SharedObjectTest, DamagedFileIsMovedAsideIntactAndTheStoreStartsEmpty) {
  const int nested = rt::SharedObject::kMaxNesting;  // the top object is one level
  // An empty file is damaged, whereas a missing one is just an empty store. The last text is
  // `kMaxFileBytes` characters plus 9 for the key, quotes and braces, so it is over the limit
  // though its JSON is valid.
  const std::vector<std::string> damaged = {
      "not json", "[1, 2]", "\"text\"", "{\"Score\": 3", "",
      "{\"a\": " + std::string(nested, '[') + std::string(nested, ']') + "}",  // one level too deep
      "{\"a\": \"" + std::string(rt::SharedObject::kMaxFileBytes, 'x') + "\"}"};    // too long to read
  for (const auto& text : damaged) {
    SCOPED_TRACE(text);
    writeFile(dir / "s.json", text);
    said->clear();
    SharedObjectStore store(dir, said);
    auto so = store.getLocal("s");
    const std::string err = said->text();
    EXPECT_TRUE(so->data()->properties().empty());
    // Opening alone moves the file, with no flush needed, and the single message names the path it
    // had.
    EXPECT_FALSE(fs::exists(dir / "s.json"));
    EXPECT_EQ(lineCount(err), 1u);
    EXPECT_NE(err.find((dir / "s.json").string()), std::string::npos);
  }
  // Every damaged file is kept, also those moved aside within one second.
  std::vector<std::string> kept;
  // The loop above used one directory throughout, so each file set aside needed a name of its own
  // or it would have replaced an earlier one.
  for (const auto& name : entries(dir)) {
    EXPECT_EQ(name.rfind("s.json.corrupt-", 0), 0u) << name;
    kept.push_back(readFile(dir / name));
  }
  std::vector<std::string> expected = damaged;
  // The listing follows the new names, not the order of `damaged`, so both sides are sorted before
  // comparing.
  std::sort(kept.begin(), kept.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(kept, expected);
}

TEST_F(SharedObjectTest, FailedFlushKeepsTheValuesAndComplainsOncePerRunOfFailures) {
  writeFile(dir / "file", "x");
  // A regular file, a path below a regular file, and a place in /proc where no directory can be
  // made.
  const std::vector<fs::path> unusable = {dir / "file", dir / "file" / "sub", "/proc/self/no-store-here"};
  for (const auto& storeDir : unusable) {
    SCOPED_TRACE(storeDir);
    SharedObjectStore store(storeDir, said);
    auto so = store.getLocal("s");
    so->data()->set("Score", 4);
    // Cleared after opening, so only what the two flushes say is counted.
    said->clear();
    EXPECT_EQ(so->flush(), FlushStatus::Failed);
    EXPECT_EQ(so->flush(), FlushStatus::Failed);
    const std::string err = said->text();
    EXPECT_EQ(lineCount(err), 1u) << err;
    EXPECT_EQ(so->data()->get("Score").asInteger(), 4);
  }
  // The file standing where a directory was wanted has not been touched.
  EXPECT_EQ(readFile(dir / "file"), "x");
}

TEST_F(SharedObjectTest, ASuccessRearmsTheFailureMessage) {
  SharedObjectStore store(dir, said);
  // Opened before the directory below exists. Opening afterwards would move that directory aside
  // and the flush would succeed.
  auto so = store.getLocal("s");
  // A directory where the file belongs makes the rename fail.
  fs::create_directory(dir / "s.json");

  // Two failures give one line, the success resets that, and the third failure gives the second
  // line.
  said->clear();
  EXPECT_EQ(so->flush(), FlushStatus::Failed);
  EXPECT_EQ(so->flush(), FlushStatus::Failed);
  fs::remove(dir / "s.json");
  EXPECT_EQ(so->flush(), FlushStatus::Flushed);
  fs::remove(dir / "s.json");
  fs::create_directory(dir / "s.json");
  EXPECT_EQ(so->flush(), FlushStatus::Failed);
  const std::string err = said->text();
  EXPECT_EQ(lineCount(err), 2u) << err;
  EXPECT_EQ(entries(dir), std::vector<std::string>{"s.json"});  // no temporary left
}

// What lies in the file's place and cannot be taken in is moved aside
// whole, never read without bound and never written over; the store starts
// empty and saves as usual.
TEST_F(SharedObjectTest, WhatCannotBeTakenInIsMovedAsideWhole) {
  struct Case {
    const char* name;
    // Puts the thing to be tested at the given path.
    std::function<void(const fs::path&)> make;
    const char* suffix;
  };
  // "unreadable" marks what gives no contents to judge: a directory, a pipe, a device, a failed
  // read. "corrupt" marks contents that were begun but cannot be accepted. Opening the pipe the
  // ordinary way would block, as it has no writer, and /dev/zero would never end.
  const std::vector<Case> cases = {
      {"directory", [](const fs::path& f) { fs::create_directory(f); }, "unreadable"},
      {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "unreadable"},
      {"device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "unreadable"},
      {"read error", [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); }, "unreadable"},
      {"endless proc file", [](const fs::path& f) { fs::create_symlink("/proc/self/pagemap", f); }, "corrupt"},
      {"sparse gigabyte",
       [](const fs::path& f) {
         // The text starts as valid JSON and then grows to 1,073,741,824 bytes. The added part is
         // a hole that reads as zeros and takes next to no disk space.
         writeFile(f, "{}");
         fs::resize_file(f, std::uintmax_t{1} << 30);
       },
       "corrupt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory for each case, so the listing below holds nothing from the others.
    const fs::path caseDir = dir / c.name;
    fs::create_directory(caseDir);
    const fs::path file = caseDir / "s.json";
    c.make(file);
    struct stat before;
    // `lstat` looks at a link itself, not at its target, since the link is what has to be moved.
    ASSERT_EQ(::lstat(file.c_str(), &before), 0);

    said->clear();
    SharedObjectStore store(caseDir, said);
    auto so = store.getLocal("s");
    const std::string err = said->text();
    EXPECT_TRUE(so->data()->properties().empty());
    EXPECT_EQ(lineCount(err), 1u) << err;
    EXPECT_NE(err.find("moved it to"), std::string::npos) << err;

    const std::vector<std::string> names = entries(caseDir);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind(std::string("s.json.") + c.suffix + "-", 0), 0u) << names[0];
    struct stat aside;
    ASSERT_EQ(::lstat((caseDir / names[0]).c_str(), &aside), 0);
    // A rename keeps the inode number; a copy would get a new one.
    EXPECT_EQ(aside.st_ino, before.st_ino) << "the same file, moved whole";
    EXPECT_EQ(aside.st_size, before.st_size);

    so->data()->set("maxScore", -1);
    EXPECT_EQ(so->flush(), FlushStatus::Flushed);
    // The old entry is out of the way, so the save lands under the usual name, indented by two
    // spaces and ending in a newline.
    EXPECT_EQ(readFile(file), "{\n  \"maxScore\": -1\n}\n");
  }
}

TEST_F(SharedObjectTest, ValuesTooLargeToReadBackAreNotWritten) {
  SharedObjectStore store(dir, said);
  auto so = store.getLocal("s");
  so->data()->set("Score", 1);
  ASSERT_EQ(so->flush(), FlushStatus::Flushed);
  const std::string saved = readFile(dir / "s.json");

  // The string alone fills the limit, so with its key and quotes the file would be too long to
  // open again. The flush fails and the earlier save stays byte for byte.
  so->data()->set("huge", std::string(rt::SharedObject::kMaxFileBytes, 'x'));
  said->clear();
  EXPECT_EQ(so->flush(), FlushStatus::Failed);
  const std::string err = said->text();
  EXPECT_EQ(lineCount(err), 1u) << err;
  EXPECT_EQ(readFile(dir / "s.json"), saved);

  // A value that holds itself is left out, not followed for ever.
  so->data()->remove("huge");
  so->data()->set("self", so->data());
  EXPECT_EQ(so->flush(), FlushStatus::Flushed);
  so->data()->remove("self");  // no cycle left for the leak checker
  // The same bytes as before, so the value holding itself left no trace, not even a null.
  EXPECT_EQ(readFile(dir / "s.json"), saved);
}

TEST_F(SharedObjectTest, UnusableNamesLiveInMemoryOnly) {
  // Empty, hidden, leading out of the directory, with a slash, a space or a line break, and one
  // character over the longest length allowed.
  const std::vector<std::string> names = {"", ".hidden", "..", "../escape", "a/b", "a b", "line\nbreak",
                                          std::string(101, 'a')};
  SharedObjectStore store(dir, said);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    said->clear();
    auto so = store.getLocal(name);
    EXPECT_EQ(so, store.getLocal(name));
    const std::string err = said->text();
    // One line for two calls: the second finds the object already made. For "line\nbreak" it also
    // means the name's own line break is not printed raw.
    EXPECT_EQ(lineCount(err), 1u) << err;
    EXPECT_FALSE(so->persistent());
    so->data()->set("k", 1);
    EXPECT_EQ(so->flush(), FlushStatus::Failed);
    EXPECT_EQ(so->data()->get("k").asInteger(), 1);
  }
  EXPECT_TRUE(entries(dir).empty());
  // 100 characters is the longest name that is still saved.
  EXPECT_EQ(store.getLocal(std::string(100, 'a'))->flush(), FlushStatus::Flushed);
}

TEST_F(SharedObjectTest, OpeningRemovesOnlyItsOwnLeftoverTemporaries) {
  writeFile(dir / ".s.json.tmp-Ab12Cd", "{");
  // This starts with the prefix of store "s" too, so matching the prefix alone would delete
  // another store's file.
  writeFile(dir / ".s.json.tmp-x.json.tmp-Ab12Cd", "{");  // store "s.json.tmp-x"'s
  writeFile(dir / ".other.json.tmp-Ab12Cd", "{");
  // One being written by a live process: its writer holds it locked.
  writeFile(dir / ".s.json.tmp-Live12", "{");
  const int writer = ::open((dir / ".s.json.tmp-Live12").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  // An flock belongs to the open file, not to the process, so a second open of the same file is
  // refused the lock even here. That lets the test stand in for another live process.
  ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);

  SharedObjectStore store(dir, said);
  store.getLocal("s");
  EXPECT_EQ(entries(dir), (std::vector<std::string>{".other.json.tmp-Ab12Cd", ".s.json.tmp-Live12",
                                                    ".s.json.tmp-x.json.tmp-Ab12Cd"}));
  ::close(writer);  // its writer died
  // Closing released the lock. A new store is needed because the first already holds "s" and would
  // hand back that object.
  SharedObjectStore(dir).getLocal("s");
  EXPECT_EQ(entries(dir), (std::vector<std::string>{".other.json.tmp-Ab12Cd", ".s.json.tmp-x.json.tmp-Ab12Cd"}));
}

TEST_F(SharedObjectTest, FlushCreatesAPrivateDirectoryAndLeavesOnlyTheFile) {
  // Neither `data` nor `app` exists, so the first flush has to make both levels.
  const fs::path storeDir = dir / "data" / "app";
  SharedObjectStore store(storeDir, said);
  auto so = store.getLocal("s");
  so->data()->set("Score", 1);
  EXPECT_EQ(so->flush(), FlushStatus::Flushed);
  so->data()->set("Score", 2);
  EXPECT_EQ(so->flush(), FlushStatus::Flushed);
  // The second flush replaced the file, and neither one left a temporary behind.
  EXPECT_EQ(entries(storeDir), std::vector<std::string>{"s.json"});
  struct stat st;
  ASSERT_EQ(::stat(storeDir.c_str(), &st), 0);
  // The mask drops the file type bits. What remains must be access for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(SharedObjectStore(storeDir).getLocal("s")->data()->get("Score").asInteger(), 2);
}

TEST(SharedObjectStoreDirectory, FollowsXdgDataHomeOnlyWhenAbsolute) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied because `setenv` may overwrite the text `getenv` points to. After this the old pointers
  // only tell whether a variable was set.
  const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  ::setenv("HOME", "/home/kid", 1);
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* expected;
  };
  // Only the absolute path is used as given. An empty, relative or unset variable falls back to
  // `.local/share` under HOME.
  for (const Case& c : {Case{"/data", "/data/app"}, Case{"", "/home/kid/.local/share/app"},
                        Case{"rel/dir", "/home/kid/.local/share/app"}, Case{nullptr, "/home/kid/.local/share/app"}}) {
    if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1);
    else ::unsetenv("XDG_DATA_HOME");
    // Not a fatal check, so a mismatch still reaches the lines that restore the environment.
    EXPECT_EQ(rt::FileStoreBackend::defaultDirectory("app"), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
  }
  // A variable that was unset is unset again, not left as an empty string.
  if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
  else ::unsetenv("HOME");
}

}  // namespace

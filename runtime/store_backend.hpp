#pragma once
// Where named stores keep their saved text. A SharedObject does the
// language's part (values to and from JSON, what counts as damaged, one
// line on stderr per trouble); a backend only reads, writes and moves aside
// the text of one store name. The program keeps stores in files
// (file_store_backend.hpp); game tests keep them in memory (below), so a
// test can set what an earlier run left and see every flush as it happens.
#include <cstddef>
#include <map>
#include <string>

namespace rt {

// What a backend found where a store's text lives.
struct StoreReading {
  enum class Kind {
    Missing,     // nothing saved yet: a first run
    Text,        // `text` is the whole saved text
    Unreadable,  // `problem` says why
    Oversized    // larger than the limit; `problem` says how large ("123", "more than 99")
  };
  Kind kind = Kind::Missing;
  std::string text;
  std::string problem;
};

// How a write went.
struct StoreWrite {
  enum class Kind {
    Written,            // the new text is there, for good
    WrittenNotDurable,  // the new text is there, but may not survive a power cut (`problem` says why)
    Failed              // the old text is there, untouched (`problem` says why)
  };
  Kind kind = Kind::Written;
  std::string problem;
};

class StoreBackend {
 public:
  virtual ~StoreBackend() = default;

  // Called once, when the store `name` is first opened in a run, before it
  // is read: tidies what an interrupted write may have left.
  virtual void prepare(const std::string& /*name*/) {}
  // The saved text, if it is no larger than `limit` bytes.
  virtual StoreReading read(const std::string& name, std::size_t limit) = 0;
  // Replaces the saved text whole: afterwards the old text or the new one is
  // there, never a mix.
  [[nodiscard]] virtual StoreWrite write(const std::string& name, const std::string& text) = 0;
  // Keeps the saved text under another name (`suffix` says why) so that it
  // is not written over. Returns where it went, or an empty string and the
  // reason in `error`.
  virtual std::string moveAside(const std::string& name, const std::string& suffix, std::string& error) = 0;
  // Where the store lives, for messages (a file's path).
  virtual std::string location(const std::string& name) const = 0;
};

// Stores held in memory for as long as the backend lives: a new player on
// the same backend is a restart on the same device.
class MemoryStoreBackend : public StoreBackend {
 public:
  // The saved text of each store by name; a test may put what an earlier
  // run left here before the player starts.
  std::map<std::string, std::string> saved;
  // Writes so far, of every store: each flush that reached the "device".
  std::size_t writes = 0;

  StoreReading read(const std::string& name, std::size_t limit) override {
    auto it = saved.find(name);
    if (it == saved.end()) return {};
    if (it->second.size() > limit) return {StoreReading::Kind::Oversized, {}, std::to_string(it->second.size())};
    return {StoreReading::Kind::Text, it->second, {}};
  }
  StoreWrite write(const std::string& name, const std::string& text) override {
    saved[name] = text;
    ++writes;
    return {};
  }
  std::string moveAside(const std::string& name, const std::string& suffix, std::string&) override {
    std::string aside = name + "." + suffix;
    for (int counter = 2; saved.count(aside); ++counter) aside = name + "." + suffix + "-" + std::to_string(counter);
    saved[aside] = std::move(saved[name]);
    saved.erase(name);
    return aside;
  }
  std::string location(const std::string& name) const override { return name + " (in memory)"; }
};

}  // namespace rt

#pragma once
// Named key-value stores that survive a restart. Each store is one JSON
// text, kept by a StoreBackend (in the program a file, <directory>/<name>.json,
// replaced atomically on each flush), holding the `data` object's keys.
// Trouble with the saved text is one line on the diagnostics; the program
// keeps working with the values in memory.
//
// Every JSON value is kept as the language's value (objects as dynamic
// objects, arrays as arrays) and written back as it was read (see
// store_json.hpp). Saved text
// that cannot be read, is larger than kMaxFileBytes, nests deeper than
// kMaxNesting or is not a JSON object is never written over: it is moved
// aside whole (for a file, <file>.unreadable-<UTC> or <file>.corrupt-<UTC>)
// and the store starts empty; where it cannot be moved, the store lives in
// memory for the run.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "runtime/diagnostics.hpp"
#include "runtime/event_dispatcher.hpp"
#include "runtime/file_store_backend.hpp"
#include "runtime/store_backend.hpp"
#include "runtime/value.hpp"

namespace rt {

enum class FlushStatus { Flushed, Failed };

class SharedObjectStore;

class SharedObject : public EventDispatcher {
 public:
  std::string className() const override { return "SharedObject"; }

  // The language's entry point: the running player's store of that name
  // (null when no player runs; see services.hpp). The local path and the
  // secure flag are accepted and ignored; a program has one store directory.
  static std::shared_ptr<SharedObject> getLocal(const std::string& name, const Value& localPath = Value::null(),
                                                bool secure = false);

  const std::shared_ptr<DynamicObject>& data() const { return data_; }
  const std::string& name() const { return name_; }
  // False for a store whose name was refused: it lives in memory only.
  bool persistent() const { return backend_ != nullptr; }

  // Writes `data` at once. The minimum disk space is accepted and ignored.
  FlushStatus flush(int minDiskSpace = 0);

  // Far above any real store; a larger file is not read.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  // Arrays and objects within one another, the file's top object included.
  static constexpr int kMaxNesting = 64;

 private:
  friend class SharedObjectStore;
  SharedObject(std::string name, std::shared_ptr<StoreBackend> backend, std::shared_ptr<DiagnosticSink> diagnostics);
  void load();
  // Moves saved text that was not taken in out of the way; where that fails
  // it is left alone for the run. `why` and what happened make one line.
  void setAside(const std::string& suffix, const std::string& why);

  std::string name_;
  std::shared_ptr<StoreBackend> backend_;  // null: memory only
  std::shared_ptr<DiagnosticSink> diagnostics_;
  std::shared_ptr<DynamicObject> data_ = std::make_shared<DynamicObject>();
  bool failureReported_ = false;
  bool notDurableReported_ = false;
  // Saved text this run could not take in and could not move aside:
  // nothing is written over it.
  bool leaveSavedAlone_ = false;
};

// All stores of one program, on one backend.
class SharedObjectStore {
 public:
  // Trouble is said on `diagnostics` (null: stderr).
  explicit SharedObjectStore(std::shared_ptr<StoreBackend> backend, std::shared_ptr<DiagnosticSink> diagnostics = nullptr);
  // Files in `directory`, created (mode 0700) on the first flush, not before.
  explicit SharedObjectStore(std::filesystem::path directory, std::shared_ptr<DiagnosticSink> diagnostics = nullptr);

  // The same object for every call with the same name. A name that could
  // leave the directory or hide the file (see validName) gets a store that
  // lives in memory only.
  std::shared_ptr<SharedObject> getLocal(const std::string& name);


  // 1 to 100 characters of [A-Za-z0-9_.-], not starting with '.'.
  static bool validName(const std::string& name);

 private:
  std::shared_ptr<StoreBackend> backend_;
  std::shared_ptr<DiagnosticSink> diagnostics_;
  std::map<std::string, std::shared_ptr<SharedObject>> objects_;
};

}  // namespace rt

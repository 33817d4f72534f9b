#include "runtime/shared_object.hpp"

#include <utility>

#include "runtime/diagnostics.hpp"
#include "runtime/services.hpp"
#include "runtime/store_json.hpp"

namespace rt {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxNameLength = 100;

// A name for a one-line message, quoted.
std::string printable(const std::string& s) { return "\"" + oneLine(s, kMaxNameLength) + "\""; }

}  // namespace

// --- SharedObject ----------------------------------------------------------

SharedObject::SharedObject(std::string name, std::shared_ptr<StoreBackend> backend,
                           std::shared_ptr<DiagnosticSink> diagnostics)
    : name_(std::move(name)), backend_(std::move(backend)), diagnostics_(std::move(diagnostics)) {}

FlushStatus SharedObject::flush(int /*minDiskSpace*/) {
  // A refused name was reported when the store was opened, and so was
  // saved text that is left alone.
  if (!backend_ || leaveSavedAlone_) return FlushStatus::Failed;
  StoreWrite written;
  if (const auto text = store_json::write(*data_, kMaxFileBytes, kMaxNesting)) {
    written = backend_->write(name_, *text);
  } else {
    written = {StoreWrite::Kind::Failed, "the values would take more than " + std::to_string(kMaxFileBytes) +
                                             " bytes, more than a store may read back"};
  }
  if (written.kind != StoreWrite::Kind::Failed) {
    failureReported_ = false;
    // Saved all the same; said once per run of such flushes, like failures.
    if (written.kind == StoreWrite::Kind::WrittenNotDurable && !notDurableReported_)
      diagnostics_->say("SharedObject " + printable(name_) + ": saved, but " + written.problem +
                        "; the save may not survive a power cut");
    notDurableReported_ = written.kind == StoreWrite::Kind::WrittenNotDurable;
    return FlushStatus::Flushed;
  }
  const std::string& failure = written.problem;
  // One line per run of failures: a store flushed on every change would
  // otherwise repeat the same complaint all game long.
  if (!failureReported_) {
    diagnostics_->say("SharedObject " + printable(name_) + ": not saved, " + failure + "; keeping the values in memory");
    failureReported_ = true;
  }
  return FlushStatus::Failed;
}

void SharedObject::setAside(const std::string& suffix, const std::string& why) {
  std::string error;
  const std::string aside = backend_->moveAside(name_, suffix, error);
  const std::string what = "SharedObject " + printable(name_) + ": " + backend_->location(name_) + " " + why + "; ";
  if (!aside.empty()) {
    diagnostics_->say(what + "moved it to " + aside + "; starting empty");
    return;
  }
  diagnostics_->say(what + "cannot move it aside (" + error +
                    "); starting empty, keeping this run's values in memory and writing nothing over it");
  leaveSavedAlone_ = true;
}

// Whatever lies in the store's place that it cannot take in is kept: a
// file that cannot be read may hold a best score that the next run can
// read again, and one that reads wrongly may be mended by hand.
void SharedObject::load() {
  backend_->prepare(name_);
  const StoreReading saved = backend_->read(name_, kMaxFileBytes);
  switch (saved.kind) {
    case StoreReading::Kind::Missing: return;
    case StoreReading::Kind::Unreadable: setAside("unreadable", "cannot be read (" + saved.problem + ")"); return;
    case StoreReading::Kind::Oversized:
      setAside("corrupt", "holds " + saved.problem + " bytes, more than a store ever does");
      return;
    case StoreReading::Kind::Text: break;
  }

  const store_json::Reading reading = store_json::read(saved.text, kMaxNesting);
  switch (reading.kind) {
    case store_json::Reading::Kind::NotAnObject: setAside("corrupt", "is not a JSON object"); return;
    case store_json::Reading::Kind::TooDeep:
      setAside("corrupt",
               "nests values " + std::to_string(reading.nesting) + " deep, more than a store ever does");
      return;
    case store_json::Reading::Kind::Values: break;
  }
  for (const auto& [key, value] : reading.data->properties()) data_->set(key, value);
}

// --- SharedObjectStore -----------------------------------------------------

SharedObjectStore::SharedObjectStore(std::shared_ptr<StoreBackend> backend, std::shared_ptr<DiagnosticSink> diagnostics)
    : backend_(std::move(backend)),
      diagnostics_(diagnostics ? std::move(diagnostics) : std::make_shared<StderrDiagnostics>()) {}

SharedObjectStore::SharedObjectStore(std::filesystem::path directory, std::shared_ptr<DiagnosticSink> diagnostics)
    : SharedObjectStore(std::make_shared<FileStoreBackend>(std::move(directory)), std::move(diagnostics)) {}

bool SharedObjectStore::validName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::shared_ptr<SharedObject> SharedObjectStore::getLocal(const std::string& name) {
  if (auto it = objects_.find(name); it != objects_.end()) return it->second;
  std::shared_ptr<StoreBackend> backend;
  if (validName(name)) {
    backend = backend_;
  } else {
    diagnostics_->say("SharedObject " + printable(name) +
                      ": not a usable store name (1 to 100 of A-Z a-z 0-9 _ . -, not starting with '.');"
                      " keeping it in memory only");
  }
  std::shared_ptr<SharedObject> object(new SharedObject(name, std::move(backend), diagnostics_));
  if (object->persistent()) object->load();
  objects_.emplace(name, object);
  return object;
}

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name, const Value&, bool) {
  Services* services = Services::running();
  if (!services) return nullptr;
  return services->stores().getLocal(name);
}

}  // namespace rt

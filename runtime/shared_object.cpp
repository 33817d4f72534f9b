#include "runtime/shared_object.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <nlohmann/json.hpp>
#include <vector>

#include "runtime/diagnostics.hpp"
#include "runtime/services.hpp"

namespace rt {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr std::size_t kMaxNameLength = 100;

// A name for a one-line message, quoted.
std::string printable(const std::string& s) { return "\"" + oneLine(s, kMaxNameLength) + "\""; }

// --- Values <-> JSON -------------------------------------------------------

// The language's value of a JSON value, kept whole: objects become dynamic
// objects, arrays arrays. The file's nesting was checked before, so the
// recursion is bounded.
Value fromJson(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return Value::null();
    case json::value_t::boolean: return Value(j.get<bool>());
    case json::value_t::number_integer: return Value(j.get<std::int64_t>());
    case json::value_t::number_unsigned: {
      // The parser gives every non-negative integer as unsigned.
      const auto u = j.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Value(static_cast<std::int64_t>(u));
      return Value(static_cast<double>(u));
    }
    case json::value_t::number_float: return Value(j.get<double>());
    case json::value_t::string: return Value(j.get<std::string>());
    case json::value_t::array: {
      auto array = std::make_shared<Array>();
      for (const json& element : j) array->push(fromJson(element));
      return Value(array);
    }
    case json::value_t::object: {
      auto object = std::make_shared<DynamicObject>();
      for (const auto& [key, value] : j.items()) object->set(key, fromJson(value));
      return Value(object);
    }
    default: return Value::null();  // binary and discarded: the parser makes neither from text
  }
}

// Plain data is kept: null, booleans, numbers, strings, and arrays and
// dynamic objects of them. A value holding anything else (a clip, a
// timer), or nested past what a store may read back (a value that holds
// itself is), is not written. Undefined is a hole: null in an array, no
// key in an object. `level` is where the value lies: the file's top object
// is level 1, its values level 2.
std::optional<json> toJson(const Value& v, int level) {
  switch (v.kind()) {
    case Value::Kind::Undefined: return std::nullopt;
    case Value::Kind::Null: return json(nullptr);
    case Value::Kind::Boolean: return json(v.asBoolean());
    case Value::Kind::Integer: return json(v.asInteger());
    case Value::Kind::Number: {
      // JSON has no NaN or infinity; they are written as null, as the
      // language's own JSON writer does.
      const double d = v.toNumber();
      return std::isfinite(d) ? json(d) : json(nullptr);
    }
    case Value::Kind::String: return json(v.asString());
    case Value::Kind::Object: break;
  }
  if (level > SharedObject::kMaxNesting) return std::nullopt;
  if (auto array = v.as<Array>()) {
    json out = json::array();
    for (const Value& item : array->items()) {
      if (item.isUndefined()) {
        out.push_back(nullptr);
        continue;
      }
      auto element = toJson(item, level + 1);
      if (!element) return std::nullopt;
      out.push_back(std::move(*element));
    }
    return out;
  }
  if (auto object = v.as<DynamicObject>()) {
    json out = json::object();
    for (const auto& [key, item] : object->properties()) {
      if (item.isUndefined()) continue;
      auto element = toJson(item, level + 1);
      if (!element) return std::nullopt;
      out[key] = std::move(*element);
    }
    return out;
  }
  return std::nullopt;
}

// The file's text for `data`: indented for a person to read, or compact
// where indenting would make it too large to read back. Empty when even
// that is too large.
std::string serialize(const DynamicObject& data) {
  json out = json::object();
  for (const auto& [key, value] : data.properties())
    if (auto j = toJson(value, 2)) out[key] = std::move(*j);
  // Strings that are not valid UTF-8 are written with replacement characters
  // rather than failing the whole flush.
  std::string text = out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  if (text.size() > SharedObject::kMaxFileBytes) text = out.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  if (text.size() > SharedObject::kMaxFileBytes) return {};
  return text;
}

// Parses a store file's text, measuring how deep arrays and objects nest
// (the top object is 1) on the way.
json parseStoreText(const std::string& text, int& nesting) {
  nesting = 0;
  const json::parser_callback_t measure = [&nesting](int depth, json::parse_event_t event, json&) {
    if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)
      nesting = std::max(nesting, depth + 1);
    return true;
  };
  return json::parse(text, measure, /*allow_exceptions=*/false);
}

}  // namespace

// --- SharedObject ----------------------------------------------------------

SharedObject::SharedObject(std::string name, std::shared_ptr<StoreBackend> backend,
                           std::shared_ptr<DiagnosticSink> diagnostics)
    : name_(std::move(name)), backend_(std::move(backend)), diagnostics_(std::move(diagnostics)) {}

FlushStatus SharedObject::flush(int /*minDiskSpace*/) {
  // A refused name was reported when the store was opened, and so was
  // saved text that is left alone.
  if (!backend_ || leaveSavedAlone_) return FlushStatus::Failed;
  std::string failure;
  const std::string text = serialize(*data_);
  if (text.empty()) {
    failure = "the values would take more than " + std::to_string(kMaxFileBytes) +
              " bytes, more than a store may read back";
  } else {
    failure = backend_->write(name_, text);
  }
  if (failure.empty()) {
    failureReported_ = false;
    return FlushStatus::Flushed;
  }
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

  int nesting = 0;
  const json parsed = parseStoreText(saved.text, nesting);
  if (parsed.is_discarded() || !parsed.is_object()) {
    setAside("corrupt", "is not a JSON object");
    return;
  }
  if (nesting > kMaxNesting) {
    setAside("corrupt", "nests values " + std::to_string(nesting) + " deep, more than a store ever does");
    return;
  }
  for (const auto& [key, j] : parsed.items()) data_->set(key, fromJson(j));
}

// --- SharedObjectStore -----------------------------------------------------

SharedObjectStore::SharedObjectStore(std::shared_ptr<StoreBackend> backend, std::shared_ptr<DiagnosticSink> diagnostics)
    : backend_(std::move(backend)),
      diagnostics_(diagnostics ? std::move(diagnostics) : std::make_shared<StderrDiagnostics>()) {}

SharedObjectStore::SharedObjectStore(std::filesystem::path directory, std::shared_ptr<DiagnosticSink> diagnostics)
    : SharedObjectStore(std::make_shared<FileStoreBackend>(std::move(directory)), std::move(diagnostics)) {}

std::filesystem::path SharedObjectStore::defaultDirectory(const std::string& appDirName) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / appDirName;
  std::string home;
  if (const char* env = std::getenv("HOME"); env && *env) home = env;
  if (home.empty())
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  if (home.empty()) {
    diagnostics().say("SharedObject: no home directory; saving under the current directory");
    home = ".";
  }
  return fs::path(home) / ".local" / "share" / appDirName;
}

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

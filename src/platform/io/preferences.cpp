/*
 * Keeps settings in memory as one JSON object, read from its file on first use and written back
 * whole by Save. The public calls work under the store's mutex, and the helpers ending in Locked
 * expect it to be held. Lookups and changes load first, so a change lands on top of what the file
 * held and marks the store dirty.
 */
#include "platform/io/preferences.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/io/files.h"

namespace Platform {

namespace {

struct Store {
  std::mutex mutex;
  std::string path;  // empty: <data>/prefs.json
  bool loaded = false;
  bool dirty = false;
  nlohmann::json values = nlohmann::json::object();  // key -> string or integer
};

Store& GetStore() {
  static Store s;
  return s;
}

std::string PathLocked(const Store& s) {
  return s.path.empty() ? Files::DataFolder() + "/" + Preferences::kFileName : s.path;
}

// A missing or damaged file gives an empty store; values of other types are dropped.
void LoadLocked(Store& s) {
  if (s.loaded) return;
  // Set before the read, so a missing or damaged file isn't read again on every lookup.
  s.loaded = true;
  s.dirty = false;
  s.values = nlohmann::json::object();
  const auto bytes = Files::ReadAll(PathLocked(s), Preferences::kMaxFileSize);
  if (!bytes) return;
  // The final false turns exceptions off: bad JSON yields a discarded value, which fails the
  // object test below.
  nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!j.is_object()) return;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // The range makes the cast in GetInt lossless: 2147483647 is kept, 2147483648 dropped.
    if (it->is_string() ||
        (it->is_number_integer() && it->get<int64_t>() >= INT32_MIN && it->get<int64_t>() <= INT32_MAX)) {
      s.values[it.key()] = *it;
    }
  }
}

// The pointer leads into the store, so use it only under the same lock and before any change.
const nlohmann::json* FindLocked(Store& s, std::string_view key) {
  LoadLocked(s);
  const auto it = s.values.find(std::string(key));
  return it == s.values.end() ? nullptr : &*it;
}

}  // namespace

bool Preferences::HasKey(std::string_view key) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  return FindLocked(s, key) != nullptr;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  // FindString takes the lock itself; holding it here would deadlock, as the mutex isn't
  // recursive.
  auto v = FindString(key);
  return v ? std::move(*v) : std::string(fallback);
}

std::optional<std::string> Preferences::FindString(std::string_view key) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  const auto* v = FindLocked(s, key);
  if (v == nullptr || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

int32_t Preferences::GetInt(std::string_view key, int32_t fallback) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  const auto* v = FindLocked(s, key);
  if (v == nullptr || !v->is_number_integer()) return fallback;
  return static_cast<int32_t>(v->get<int64_t>());
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  s.values[std::string(key)] = std::string(value);
  s.dirty = true;
}

void Preferences::SetInt(std::string_view key, int32_t value) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  s.values[std::string(key)] = value;
  s.dirty = true;
}

void Preferences::DeleteKey(std::string_view key) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  LoadLocked(s);
  // Deleting a missing key leaves the store clean, so Save has nothing to write.
  if (s.values.erase(std::string(key)) > 0) s.dirty = true;
}

void Preferences::DeleteAll() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  // Marks the store as loaded; otherwise the next lookup would read the old file back in.
  LoadLocked(s);
  s.values = nlohmann::json::object();
  s.dirty = true;
}

bool Preferences::Save() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  if (!s.dirty) return true;
  // Invalid UTF-8 in a value must not make the dump throw; it is replaced instead.
  const std::string text = s.values.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
  // On failure the store stays dirty, so the next Save tries again.
  if (!Files::AtomicWrite(PathLocked(s), std::string_view(text), 0600)) return false;
  s.dirty = false;
  return true;
}

bool Preferences::Dirty() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  return s.dirty;
}

void Preferences::SetPathForTest(std::string path) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  s.path = std::move(path);
  // Unsaved changes are dropped, and the next lookup reads the new file.
  s.loaded = false;
  s.dirty = false;
}

void Preferences::ReloadForTest() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  s.loaded = false;
  s.dirty = false;
}

std::string Preferences::Path() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  return PathLocked(s);
}

}  // namespace Platform

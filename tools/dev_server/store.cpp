#include "tools/dev_server/store.h"

#include <sqlite3.h>

namespace DevServer {
namespace {

// Finalises a statement on every way out.
struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

}  // namespace

Store::~Store() {
  Close();
}

bool Store::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    error_ = message ? message : "sqlite error";
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool Store::Open(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (db_ != nullptr) return true;
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    error_ = db_ ? sqlite3_errmsg(db_) : "cannot open database";
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  return Exec(
      "CREATE TABLE IF NOT EXISTS users (hash TEXT PRIMARY KEY, state TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, next INTEGER NOT NULL);");
}

void Store::Close() {
  std::lock_guard lock(mutex_);
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

std::optional<nlohmann::json> Store::LoadUser(const std::string& hash) {
  std::lock_guard lock(mutex_);
  if (db_ == nullptr) return std::nullopt;
  Statement st;
  if (sqlite3_prepare_v2(db_, "SELECT state FROM users WHERE hash = ?1", -1, &st.s, nullptr) != SQLITE_OK) {
    return std::nullopt;
  }
  sqlite3_bind_text(st.s, 1, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
  if (text == nullptr) return std::nullopt;
  nlohmann::json state = nlohmann::json::parse(text, nullptr, false);
  if (state.is_discarded() || !state.is_object()) return std::nullopt;
  return state;
}

bool Store::SaveUser(const std::string& hash, const nlohmann::json& state) {
  std::lock_guard lock(mutex_);
  if (db_ == nullptr) return false;
  Statement st;
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO users (hash, state) VALUES (?1, ?2) "
                         "ON CONFLICT(hash) DO UPDATE SET state = excluded.state",
                         -1, &st.s, nullptr) != SQLITE_OK) {
    return false;
  }
  const std::string text = state.dump();
  sqlite3_bind_text(st.s, 1, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return sqlite3_step(st.s) == SQLITE_DONE;
}

bool Store::RemoveUser(const std::string& hash) {
  std::lock_guard lock(mutex_);
  if (db_ == nullptr) return false;
  Statement st;
  if (sqlite3_prepare_v2(db_, "DELETE FROM users WHERE hash = ?1", -1, &st.s, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(st.s, 1, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
  return sqlite3_step(st.s) == SQLITE_DONE;
}

std::optional<std::string> Store::FindUser(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  if (db_ == nullptr) return std::nullopt;
  Statement st;
  for (const char c : key) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) return std::nullopt;
  }
  // The key is a JSON path bound as a value, never spliced into the statement.
  if (sqlite3_prepare_v2(db_, "SELECT hash FROM users WHERE json_extract(state, ?1) = ?2 LIMIT 1", -1, &st.s,
                         nullptr) != SQLITE_OK) {
    return std::nullopt;
  }
  const std::string path = "$.\"" + key + "\"";
  sqlite3_bind_text(st.s, 1, path.data(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

int64_t Store::NextId(const std::string& counter) {
  std::lock_guard lock(mutex_);
  if (db_ == nullptr) return 0;
  Statement st;
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO counters (name, next) VALUES (?1, 1) "
                         "ON CONFLICT(name) DO UPDATE SET next = next + 1 RETURNING next",
                         -1, &st.s, nullptr) != SQLITE_OK) {
    return 0;
  }
  sqlite3_bind_text(st.s, 1, counter.data(), static_cast<int>(counter.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st.s) != SQLITE_ROW) return 0;
  return sqlite3_column_int64(st.s, 0);
}

}  // namespace DevServer

/*
 * Keeps account states, named counters and kept replies in one SQLite database, behind a single
 * connection and a single recursive mutex. Open has to come first: without a connection, lookups
 * come back empty, writes return false and NextId returns 0. The methods that read or write rows
 * lock the mutex, prepare a statement, bind, step, and copy the result out before the statement is
 * finalised. A Transaction holds the same mutex for its whole life, so calls made by its own
 * thread re-enter the lock and join the transaction, while other threads wait.
 */
#include "tools/dev_server/store.h"

#include <sqlite3.h>

namespace DevServer {
namespace {

// Finalises a statement on every way out.
struct Statement {
  // Stays null if the prepare fails, which sqlite3_finalize accepts. The methods declare it after
  // their lock guard, so it is finalised while the mutex is still held.
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

}  // namespace

Store::~Store() {
  Close();
}

// Takes no lock itself: Open and Transaction call it with the mutex already held. The message is
// allocated by SQLite, so it is copied into error_ and then freed.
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
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // A second Open keeps the current connection and ignores the new path.
  if (db_ != nullptr) return true;
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. The message must be read from it
    // before it is closed.
    error_ = db_ ? sqlite3_errmsg(db_) : "cannot open database";
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  // Waits up to 2000 ms for a lock held by another connection before giving up as busy.
  sqlite3_busy_timeout(db_, 2000);
  Exec("PRAGMA journal_mode = WAL");  // ignored for ":memory:"
  // IF NOT EXISTS lets an existing file be reopened with its data. It also leaves old tables as
  // they are, so a column added here does not reach them.
  return Exec(
      "CREATE TABLE IF NOT EXISTS users (hash TEXT PRIMARY KEY, state TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, next INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS replies (hash TEXT NOT NULL, date TEXT NOT NULL, iv TEXT NOT NULL,"
      " method TEXT NOT NULL, digest TEXT NOT NULL, envelope BLOB NOT NULL, kept_at INTEGER NOT NULL,"
      " PRIMARY KEY (hash, date, iv));"
      "CREATE INDEX IF NOT EXISTS replies_by_age ON replies (kept_at);");
}

void Store::Close() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

std::optional<nlohmann::json> Store::LoadUser(const std::string& hash) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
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
  // Parsing with exceptions off marks broken text as discarded. That and a non-object state look
  // the same to the caller as an unknown user.
  if (state.is_discarded() || !state.is_object()) return std::nullopt;
  return state;
}

// Inserts or overwrites in one statement. The stored state is replaced as a whole, not merged, so
// the caller must pass all of it.
bool Store::SaveUser(const std::string& hash, const nlohmann::json& state) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (db_ == nullptr) return false;
  Statement st;
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO users (hash, state) VALUES (?1, ?2) "
                         "ON CONFLICT(hash) DO UPDATE SET state = excluded.state",
                         -1, &st.s, nullptr) != SQLITE_OK) {
    return false;
  }
  // A string that is not UTF-8 must not make the whole request fail: it is kept with U+FFFD.
  const std::string text = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  sqlite3_bind_text(st.s, 1, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return sqlite3_step(st.s) == SQLITE_DONE;
}

bool Store::RemoveUser(const std::string& hash) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (db_ == nullptr) return false;
  Statement st;
  if (sqlite3_prepare_v2(db_, "DELETE FROM users WHERE hash = ?1", -1, &st.s, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(st.s, 1, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
  // Deleting an unknown hash also ends in SQLITE_DONE, so true means the statement ran, not that a
  // user existed.
  return sqlite3_step(st.s) == SQLITE_DONE;
}

// Finds a user by a top-level string field of the state. The value is bound as text, and SQLite
// does not treat the number 5 as equal to the text 5. If several users match, whichever row comes
// first is returned.
std::optional<std::string> Store::FindUser(const std::string& key, const std::string& value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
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
  // The key name becomes $."name". The check above keeps quotes and backslashes out, so a key
  // cannot end the quoted part and reach another path.
  const std::string path = "$.\"" + key + "\"";
  sqlite3_bind_text(st.s, 1, path.data(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

// The row holds the id last handed out: the first call inserts 1 and returns 1, the next updates
// it to 2 and returns 2. Failure returns 0, which a counter starting here never yields.
int64_t Store::NextId(const std::string& counter) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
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

std::optional<KeptReply> Store::FindReply(const RequestKey& key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (db_ == nullptr) return std::nullopt;
  Statement st;
  if (sqlite3_prepare_v2(db_, "SELECT digest, envelope FROM replies WHERE hash = ?1 AND date = ?2 AND iv = ?3",
                         -1, &st.s, nullptr) != SQLITE_OK) {
    return std::nullopt;
  }
  sqlite3_bind_text(st.s, 1, key.hash.data(), static_cast<int>(key.hash.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 2, key.date.data(), static_cast<int>(key.date.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 3, key.iv.data(), static_cast<int>(key.iv.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
  KeptReply r;
  const auto* digest = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
  r.digest = digest ? digest : "";
  const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(st.s, 1));
  const int n = sqlite3_column_bytes(st.s, 1);
  // The blob pointer is valid only until the statement is finalised, so the bytes are copied.
  // SQLite gives null for an empty blob, which leaves the envelope empty.
  if (blob != nullptr && n > 0) r.envelope.assign(blob, blob + n);
  return r;
}

// Keeping a reply under the same hash, date and iv replaces the earlier row, kept_at included, so
// its age starts again.
bool Store::KeepReply(const RequestKey& key, const std::string& method, const KeptReply& reply, int64_t now) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (db_ == nullptr) return false;
  Statement st;
  if (sqlite3_prepare_v2(db_,
                         "INSERT OR REPLACE INTO replies (hash, date, iv, method, digest, envelope, kept_at) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                         -1, &st.s, nullptr) != SQLITE_OK) {
    return false;
  }
  sqlite3_bind_text(st.s, 1, key.hash.data(), static_cast<int>(key.hash.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 2, key.date.data(), static_cast<int>(key.date.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 3, key.iv.data(), static_cast<int>(key.iv.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 4, method.data(), static_cast<int>(method.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 5, reply.digest.data(), static_cast<int>(reply.digest.size()), SQLITE_TRANSIENT);
  sqlite3_bind_blob(st.s, 6, reply.envelope.data(), static_cast<int>(reply.envelope.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(st.s, 7, now);
  return sqlite3_step(st.s) == SQLITE_DONE;
}

// Removes by age first, then by number among what is left. max_age and now must use the unit given
// to KeepReply. With now 100 and max_age 60 the cutoff is 40: a reply kept at 40 stays, one kept
// at 39 goes.
void Store::PruneReplies(int64_t max_count, int64_t max_age, int64_t now) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (db_ == nullptr) return;
  Statement old;
  if (sqlite3_prepare_v2(db_, "DELETE FROM replies WHERE kept_at < ?1", -1, &old.s, nullptr) == SQLITE_OK) {
    sqlite3_bind_int64(old.s, 1, now - max_age);
    sqlite3_step(old.s);
  }
  Statement extra;
  // Skips the newest max_count rows and deletes the rest; LIMIT -1 means no limit and is there
  // because OFFSET needs a LIMIT. With max_count 2 and replies kept at 10, 20 and 30, the one at
  // 10 goes. Equal times fall back to rowid.
  if (sqlite3_prepare_v2(db_,
                         "DELETE FROM replies WHERE rowid IN (SELECT rowid FROM replies "
                         "ORDER BY kept_at DESC, rowid DESC LIMIT -1 OFFSET ?1)",
                         -1, &extra.s, nullptr) == SQLITE_OK) {
    sqlite3_bind_int64(extra.s, 1, max_count < 0 ? 0 : max_count);
    sqlite3_step(extra.s);
  }
}

int64_t Store::ReplyCount() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (db_ == nullptr) return 0;
  Statement st;
  if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM replies", -1, &st.s, nullptr) != SQLITE_OK) return 0;
  if (sqlite3_step(st.s) != SQLITE_ROW) return 0;
  return sqlite3_column_int64(st.s, 0);
}

// Both tables are read under one lock, so no other thread using this Store can write between them.
// Both keys are present even when the store is closed.
nlohmann::json Store::Snapshot() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  nlohmann::json out = {{"users", nlohmann::json::object()}, {"counters", nlohmann::json::object()}};
  if (db_ == nullptr) return out;
  Statement users;
  if (sqlite3_prepare_v2(db_, "SELECT hash, state FROM users", -1, &users.s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(users.s) == SQLITE_ROW) {
      const auto* hash = reinterpret_cast<const char*>(sqlite3_column_text(users.s, 0));
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(users.s, 1));
      if (hash && text) out["users"][hash] = nlohmann::json::parse(text, nullptr, false);
    }
  }
  Statement counters;
  if (sqlite3_prepare_v2(db_, "SELECT name, next FROM counters", -1, &counters.s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(counters.s) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(counters.s, 0));
      if (name) out["counters"][name] = sqlite3_column_int64(counters.s, 1);
    }
  }
  return out;
}

// The lock is taken before BEGIN and kept until destruction. A second Transaction on the same
// thread passes the recursive mutex, but SQLite refuses a nested BEGIN, so its Commit returns
// false.
Store::Transaction::Transaction(Store& store) : store_(store), lock_(store.mutex_) {
  // IMMEDIATE: the write lock is taken now, so two processes on one file cannot both read and then write.
  open_ = store_.db_ != nullptr && store_.Exec("BEGIN IMMEDIATE");
}

// Leaving the scope without Commit undoes the work, on an early return or an exception alike.
// Members are destroyed after this body, so the rollback still runs under the lock.
Store::Transaction::~Transaction() {
  if (open_) store_.Exec("ROLLBACK");
}

bool Store::Transaction::Commit() {
  if (!open_) return false;
  // Cleared first so that the destructor does not roll back a second time.
  open_ = false;
  if (store_.Exec("COMMIT")) return true;
  // A COMMIT that fails as busy leaves the transaction open, and the next BEGIN on this connection
  // would then fail.
  store_.Exec("ROLLBACK");
  return false;
}

}  // namespace DevServer

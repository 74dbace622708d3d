#pragma once
// The development server's state: one SQLite file holding each player as a JSON document keyed by the
// login hash, named counters for ids, and the replies already sent (so that a resend of a request gets
// the same reply instead of a second effect). Every statement is prepared with bound values.
//
// One connection serves every worker. A Transaction holds it from BEGIN to COMMIT, so a request's reads
// and writes form one unit that no other request interleaves with; the store's own calls made inside a
// transaction join it (the lock is recursive).

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace DevServer {

// What identifies one request of the game across its resends: the frame's hash, date and iv.
struct RequestKey {
  std::string hash;
  std::string date;
  std::string iv;
};

// A reply as it was sent, with the digest of the request it answered.
struct KeptReply {
  std::string digest;
  std::vector<uint8_t> envelope;
};

class Store {
 public:
  Store() = default;
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // ":memory:" keeps nothing between runs.
  bool Open(const std::string& path);
  void Close();
  const std::string& Error() const { return error_; }

  std::optional<nlohmann::json> LoadUser(const std::string& hash);
  bool SaveUser(const std::string& hash, const nlohmann::json& state);
  bool RemoveUser(const std::string& hash);
  // The hash of the user whose document has `key` equal to `value` (for example a transfer id).
  std::optional<std::string> FindUser(const std::string& key, const std::string& value);
  // 1, 2, 3, ... per counter name, kept across runs.
  int64_t NextId(const std::string& counter);

  // Kept replies. `now` is in seconds; Prune keeps at most `max_count` replies, none older than
  // `max_age` seconds.
  std::optional<KeptReply> FindReply(const RequestKey& key);
  bool KeepReply(const RequestKey& key, const std::string& method, const KeptReply& reply, int64_t now);
  void PruneReplies(int64_t max_count, int64_t max_age, int64_t now);
  int64_t ReplyCount();

  // Everything but the kept replies, for tests that compare whole states: "users" by hash, "counters".
  nlohmann::json Snapshot();

  // One request's unit of work. Not committed unless Commit() is called; rolled back otherwise.
  class Transaction {
   public:
    explicit Transaction(Store& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool Ok() const { return open_; }
    bool Commit();

   private:
    Store& store_;
    std::unique_lock<std::recursive_mutex> lock_;
    bool open_ = false;
  };

 private:
  bool Exec(const char* sql);

  sqlite3* db_ = nullptr;
  std::recursive_mutex mutex_;
  std::string error_;
};

}  // namespace DevServer

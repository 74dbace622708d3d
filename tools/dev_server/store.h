#pragma once
// The development server's state: one SQLite file holding each player as a JSON document keyed by the
// login hash, plus named counters for ids. Every statement is prepared with bound values.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace DevServer {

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

 private:
  bool Exec(const char* sql);

  sqlite3* db_ = nullptr;
  std::mutex mutex_;
  std::string error_;
};

}  // namespace DevServer

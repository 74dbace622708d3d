#pragma once
// MasterBase: one master table, built once per start-up from its array of the master file and read-only
// afterwards. MasterKeyedRows and MasterListRows are the two lookups the tables are made of; rows keep
// the file's order.
//
// Asking for an id the table does not hold is a caller error (ids come from the master data itself or
// from the server, which refers to master rows). It never reads out of bounds: the lookup logs an error,
// counts it (MissingLookups) and hands back an all-zero row.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class MasterBase {
 public:
  virtual ~MasterBase() = default;
  // Builds the lookup from the table's array in MasterData::Datas() (the rows are moved out of it).
  // False, with `error` set, when the rows cannot make the table (an id given twice).
  virtual bool Create(std::string& error) = 0;
  // Empties the lookup and drops it.
  virtual void Destroy() = 0;

  // Lookups of ids no table held, since start (tests and the debug overlay).
  static int MissingLookups();
  static void ReportMissing(std::string_view table, int64_t id);
};

// Rows addressed by their `id`, in file order.
template <class Row>
class MasterKeyedRows {
 public:
  bool Build(std::vector<Row>&& rows, std::string_view table, std::string& error) {
    Clear();
    index_.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto id = static_cast<int32_t>(rows[i].id);
      if (!index_.emplace(id, static_cast<uint32_t>(i)).second) {
        error = std::string(table) + ": id " + std::to_string(id) + " given twice";
        Clear();
        return false;
      }
    }
    rows_ = std::move(rows);
    return true;
  }

  const Row* Find(int32_t id) const {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : &rows_[it->second];
  }

  const Row& Item(int32_t id, std::string_view table) const {
    if (const Row* row = Find(id)) return *row;
    MasterBase::ReportMissing(table, id);
    static const Row kNoRow{};
    return kNoRow;
  }

  size_t Length() const { return rows_.size(); }
  const std::vector<Row>& Values() const { return rows_; }
  std::vector<int32_t> Keys() const {
    std::vector<int32_t> keys;
    keys.reserve(rows_.size());
    for (const Row& r : rows_) keys.push_back(static_cast<int32_t>(r.id));
    return keys;
  }

  void Clear() {
    std::vector<Row>().swap(rows_);
    std::unordered_map<int32_t, uint32_t>().swap(index_);
  }

 private:
  std::vector<Row> rows_;
  std::unordered_map<int32_t, uint32_t> index_;  // id -> position in rows_
};

// Rows as a list, in file order.
template <class Row>
class MasterListRows {
 public:
  void Build(std::vector<Row>&& rows) { rows_ = std::move(rows); }
  const std::vector<Row>& Items() const { return rows_; }
  size_t Length() const { return rows_.size(); }
  void Clear() { std::vector<Row>().swap(rows_); }

 private:
  std::vector<Row> rows_;
};

#pragma once
// MasterBase: one master table, built once per start-up from its array of the master file and read-only
// afterwards. MasterKeyedRows and MasterListRows are the two lookups the tables are made of; rows keep
// the file's order.
//
// Asking for an id the table does not hold is a caller error (ids come from the master data itself or
// from the server, which refers to master rows). It never reads out of bounds: the lookup logs an error,
// counts it (MissingLookups) and hands back an all-zero row.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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

// Positions of rows by id: one sorted array (no allocation per row), searched by halving.
class MasterIdIndex {
 public:
  // Indexes ids[i] -> i. False when an id is given twice, with `repeated` set to the first id (in the
  // given order) that repeats an earlier one; the index is then empty.
  bool Build(std::span<const int32_t> ids, int32_t& repeated) {
    entries_.clear();
    entries_.reserve(ids.size());
    // Files list their rows by rising id: then the entries are in order as they stand, and no id can
    // repeat. Anything else is sorted.
    bool rising = true;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (i > 0 && ids[i] <= ids[i - 1]) rising = false;
      entries_.push_back({ids[i], static_cast<uint32_t>(i)});
    }
    if (rising) return true;
    std::sort(entries_.begin(), entries_.end());
    size_t first_repeat = ids.size();
    for (size_t i = 1; i < entries_.size(); ++i) {
      if (entries_[i].id == entries_[i - 1].id) first_repeat = std::min<size_t>(first_repeat, entries_[i].at);
    }
    if (first_repeat == ids.size()) return true;
    repeated = ids[first_repeat];
    Clear();
    return false;
  }
  // The position of `id`, or -1.
  int64_t Find(int32_t id) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{id, 0});
    return it != entries_.end() && it->id == id ? static_cast<int64_t>(it->at) : -1;
  }
  size_t Size() const { return entries_.size(); }
  void Clear() { std::vector<Entry>().swap(entries_); }

 private:
  struct Entry {
    int32_t id;
    uint32_t at;
    constexpr auto operator<=>(const Entry&) const = default;
  };
  std::vector<Entry> entries_;
};

// Rows addressed by their `id`, in file order.
template <class Row>
class MasterKeyedRows {
 public:
  bool Build(std::vector<Row>&& rows, std::string_view table, std::string& error) {
    Clear();
    std::vector<int32_t> ids;
    ids.reserve(rows.size());
    for (const Row& r : rows) ids.push_back(static_cast<int32_t>(r.id));
    int32_t repeated = 0;
    if (!index_.Build(ids, repeated)) {
      error = std::string(table) + ": id " + std::to_string(repeated) + " given twice";
      Clear();
      return false;
    }
    rows_ = std::move(rows);
    return true;
  }

  const Row* Find(int32_t id) const {
    const int64_t at = index_.Find(id);
    return at < 0 ? nullptr : &rows_[static_cast<size_t>(at)];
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
    index_.Clear();
  }

 private:
  std::vector<Row> rows_;
  MasterIdIndex index_;  // id -> position in rows_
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

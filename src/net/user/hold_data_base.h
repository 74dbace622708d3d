#pragma once
// HoldDataBase<T>: records keyed by an int (owned characters by uid, present boxes by uid). Values come out
// in the order they were added; a removal keeps the order of the rest.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/util/extension_method.h"

template <class T>
class HoldDataBase : public QvUtil::ISafeDelete {
 public:
  HoldDataBase() = default;

  // The record of key, or null when there is none (a missing key is the caller's mistake, never a crash).
  T* Item(int32_t key) {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &values_[it->second];
  }
  const T* Item(int32_t key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &values_[it->second];
  }
  bool ContainsKey(int32_t key) const { return index_.count(key) != 0; }
  const std::vector<int32_t>& Keys() const { return keys_; }
  const std::vector<T>& Values() const { return values_; }
  std::vector<T>& Values() { return values_; }
  int Count() const { return static_cast<int>(values_.size()); }

  // Adds; false (and nothing changes) when the key is already present.
  bool Add(int32_t key, T record) {
    if (ContainsKey(key)) return false;
    index_.emplace(key, values_.size());
    keys_.push_back(key);
    values_.push_back(std::move(record));
    return true;
  }
  // Adds, or replaces the record of a present key in its place.
  void AddOw(int32_t key, T record) {
    if (T* present = Item(key)) {
      *present = std::move(record);
      return;
    }
    Add(key, std::move(record));
  }
  // A key that is not present is ignored.
  void Remove(int32_t key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return;
    const size_t at = it->second;
    index_.erase(it);
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(at));
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < keys_.size(); ++i) index_[keys_[i]] = i;
  }

  // Empties the store at teardown.
  void Delete() override {
    std::unordered_map<int32_t, size_t>().swap(index_);
    std::vector<int32_t>().swap(keys_);
    std::vector<T>().swap(values_);
  }

 private:
  std::unordered_map<int32_t, size_t> index_;  // key -> position in values_ and keys_
  std::vector<int32_t> keys_;
  std::vector<T> values_;
};

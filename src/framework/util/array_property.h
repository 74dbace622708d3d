#pragma once
// A fixed-size array with every element set at construction.

#include <cstddef>
#include <vector>

namespace QvUtil {

template <class T>
class ArrayProperty {
 public:
  ArrayProperty(size_t num, const T& init) : array_(num, init) {}
  // Indexes outside the array are caller errors; at() stops them instead of corrupting memory.
  T& Item(size_t index) { return array_.at(index); }
  const T& Item(size_t index) const { return array_.at(index); }
  T& operator[](size_t index) { return array_.at(index); }
  const T& operator[](size_t index) const { return array_.at(index); }
  size_t Size() const { return array_.size(); }

 private:
  std::vector<T> array_;
};

}  // namespace QvUtil

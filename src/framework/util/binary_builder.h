#pragma once
// Appends the encodings BinaryReader reads, for the framework's tools and test fixtures.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Qv {

class BinaryBuilder {
 public:
  BinaryBuilder() = default;

  void Add(bool v) { data_.push_back(v ? 1 : 0); }
  void Add(uint8_t v) { data_.push_back(v); }
  void Add(int16_t v) { AddLe(static_cast<uint16_t>(v), 2); }
  void Add(uint16_t v) { AddLe(v, 2); }
  void Add(int32_t v) { AddLe(static_cast<uint32_t>(v), 4); }
  void Add(uint32_t v) { AddLe(v, 4); }
  void Add(int64_t v) { AddLe(static_cast<uint64_t>(v), 8); }
  void Add(float v);
  // One UTF-16 code unit, two bytes.
  void Add(char16_t v) { AddLe(v, 2); }
  // UTF-16 units then a 0 unit.
  void Add(std::u16string_view s);
  void Add(const char16_t* s) { Add(std::u16string_view(s)); }
  // UTF-8 text written as UTF-16 (what GetString reads back).
  void Add(std::string_view utf8);
  void Add(const char* utf8) { Add(std::string_view(utf8)); }
  // The low 8 bits of each unit, then a 0 byte.
  void AddAscii(std::u16string_view s);
  // Raw bytes of the string, then a 0 byte.
  void AddAscii(std::string_view s);
  void AddAscii(const char* s) { AddAscii(std::string_view(s)); }
  // Raw bytes, no terminator or length.
  void AddBytes(const void* data, size_t size);

  // Ambiguous on purpose: a char is not a UTF-16 unit and a double is not a float here.
  void Add(char) = delete;
  void Add(double) = delete;

  // A copy of everything appended so far.
  std::vector<uint8_t> GetArray() const { return data_; }
  const std::vector<uint8_t>& Data() const { return data_; }
  size_t Size() const { return data_.size(); }
  void Clear() { data_.clear(); }

 private:
  void AddLe(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) data_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }

  std::vector<uint8_t> data_;
};

}  // namespace Qv

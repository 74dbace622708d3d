/*
 * Packs values low byte first into one growing byte vector, with floats stored as their bit
 * pattern and UTF-8 text converted to UTF-16.
 */
#include "framework/util/binary_builder.h"

#include <bit>

#include "framework/util/binary_reader.h"

namespace Qv {

void BinaryBuilder::Add(float v) {
  AddLe(std::bit_cast<uint32_t>(v), 4);
}

void BinaryBuilder::Add(std::u16string_view s) {
  // A zero unit inside s is written too, and a reader would take it as the end.
  for (char16_t c : s) AddLe(c, 2);
  AddLe(0, 2);
}

void BinaryBuilder::Add(std::string_view utf8) {
  Add(std::u16string_view(Utf8ToUtf16(utf8)));
}

void BinaryBuilder::AddAscii(std::u16string_view s) {
  for (char16_t c : s) data_.push_back(static_cast<uint8_t>(c & 0xFF));
  data_.push_back(0);
}

void BinaryBuilder::AddAscii(std::string_view s) {
  data_.insert(data_.end(), s.begin(), s.end());
  data_.push_back(0);
}

void BinaryBuilder::AddBytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  data_.insert(data_.end(), p, p + size);
}

}  // namespace Qv

#pragma once
// Bounded pull reader of MessagePack. Every declared count or length is checked against the bytes left
// before anything is reserved, nesting is capped, and the first failure sticks, so a hostile reply costs at
// most memory in proportion to its own size.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "net/wire/wire_error.h"

namespace Network::Wire {

class Reader {
 public:
  static constexpr int kMaxDepth = 64;

  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Offset() const { return pos_; }
  size_t Remaining() const { return bytes_.size() - pos_; }
  bool Ok() const { return error_ == WireError::NONE; }
  WireError Error() const { return error_; }
  // Records the first failure; always returns false so callers can `return rd.Fail(...)`.
  bool Fail(WireError e);

  // True (and consumed) when the next value is nil.
  bool TryReadNil();
  bool NextIsNil() const { return Ok() && pos_ < bytes_.size() && bytes_[pos_] == 0xc0; }
  bool NextIsString() const;

  // Headers. A map of n entries needs 2n more bytes, an array of n elements n more.
  bool ReadMapHeader(uint32_t& count);
  bool ReadArrayHeader(uint32_t& count);

  // Integers accept every integer form whose value fits.
  bool ReadInt32(int32_t& v);
  bool ReadInt64(int64_t& v);
  bool ReadUInt64(uint64_t& v);
  bool ReadBool(bool& v);
  // A str value; the view points into the input.
  bool ReadStringView(std::string_view& v);
  // A str or nil (nil gives nullopt).
  bool ReadNullableString(std::optional<std::string>& v);

  // Skips one whole value, however nested, without recursion.
  bool Skip();

  // Depth bookkeeping for formatters that recurse into containers.
  bool Enter();
  void Leave() { --depth_; }

  // The bytes of the next whole value (skipped), for callers that hand it on.
  bool ReadRaw(std::span<const uint8_t>& raw);

 private:
  bool Need(size_t n);
  bool ReadBigEndian(size_t n, uint64_t& v);
  // Integer of any form as a sign flag and magnitude bits.
  bool ReadAnyInt(bool& negative, uint64_t& bits);

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  int depth_ = 0;
  WireError error_ = WireError::NONE;
};

}  // namespace Network::Wire

/*
 * Decodes MessagePack from a byte span, moving pos_ forward as values are taken. The typed reads
 * look at the leading byte, check that enough input is left, and then consume it. A failure goes
 * through Fail, which records the reason in error_ and returns false; Need tests Ok() before
 * anything else, so later reads stop too. Position isn't rolled back after a failure, so a failed
 * reader can't be resumed by trying another type.
 */
#include "net/wire/reader.h"

#include <limits>

namespace Network::Wire {

// There is no default case, so a compiler can warn when a new enumerator has no name here; the
// last return covers values outside the enum.
const char* WireErrorName(WireError e) {
  switch (e) {
    case WireError::NONE:
      return "none";
    case WireError::TRUNCATED:
      return "truncated";
    case WireError::UNEXPECTED_TYPE:
      return "unexpected type";
    case WireError::OUT_OF_RANGE:
      return "out of range";
    case WireError::TOO_DEEP:
      return "too deep";
    case WireError::COUNT_TOO_LARGE:
      return "count too large";
    case WireError::INVALID_BYTE:
      return "invalid byte";
    case WireError::NO_FORMATTER:
      return "no formatter";
  }
  return "unknown";
}

// The first error wins, so a follow-on failure in an outer formatter doesn't hide the cause. The
// constant false lets callers write return Fail(...).
bool Reader::Fail(WireError e) {
  if (error_ == WireError::NONE) error_ = e;
  return false;
}

// Comparing with what remains, not pos_ + n with the size, avoids overflow for a large n.
bool Reader::Need(size_t n) {
  if (!Ok()) return false;
  if (Remaining() < n) return Fail(WireError::TRUNCATED);
  return true;
}

// Most significant byte first: 01 2C gives 1 << 8 | 0x2C = 300. n must be at most 8, or the top
// bytes are shifted out of v.
bool Reader::ReadBigEndian(size_t n, uint64_t& v) {
  if (!Need(n)) return false;
  v = 0;
  for (size_t i = 0; i < n; ++i) v = v << 8 | bytes_[pos_ + i];
  pos_ += n;
  return true;
}

// False records no error, so a caller can go on to read a real value from the same position.
bool Reader::TryReadNil() {
  if (!NextIsNil()) return false;
  ++pos_;
  return true;
}

// Only peeks: fixstr is 0xa0 to 0xbf, str 8/16/32 are 0xd9 to 0xdb. Bin values don't count as
// strings.
bool Reader::NextIsString() const {
  if (!Ok() || pos_ >= bytes_.size()) return false;
  const uint8_t b = bytes_[pos_];
  return (b >= 0xa0 && b <= 0xbf) || (b >= 0xd9 && b <= 0xdb);
}

bool Reader::ReadMapHeader(uint32_t& count) {
  if (!Need(1)) return false;
  const uint8_t b = bytes_[pos_];
  uint64_t n = 0;
  if (b >= 0x80 && b <= 0x8f) {
    ++pos_;
    n = b & 0x0f;
  } else if (b == 0xde || b == 0xdf) {
    ++pos_;
    if (!ReadBigEndian(b == 0xde ? 2 : 4, n)) return false;
  } else {
    return Fail(WireError::UNEXPECTED_TYPE);
  }
  // An entry takes at least two bytes, one for the key and one for the value. With n = 3 and 5
  // bytes left, 6 > 5 fails. n is 64-bit, so doubling a 32-bit count can't wrap.
  if (n * 2 > Remaining()) return Fail(WireError::COUNT_TOO_LARGE);
  count = static_cast<uint32_t>(n);
  return true;
}

bool Reader::ReadArrayHeader(uint32_t& count) {
  if (!Need(1)) return false;
  const uint8_t b = bytes_[pos_];
  uint64_t n = 0;
  if (b >= 0x90 && b <= 0x9f) {
    ++pos_;
    n = b & 0x0f;
  } else if (b == 0xdc || b == 0xdd) {
    ++pos_;
    if (!ReadBigEndian(b == 0xdc ? 2 : 4, n)) return false;
  } else {
    return Fail(WireError::UNEXPECTED_TYPE);
  }
  // An element takes at least one byte, which keeps a forged count from making callers reserve far
  // more elements than the input could hold.
  if (n > Remaining()) return Fail(WireError::COUNT_TOO_LARGE);
  count = static_cast<uint32_t>(n);
  return true;
}

// Accepts every integer encoding whatever its width. bits receives the 64-bit two's complement
// pattern and negative says how to read it, so the callers can do their own range checks.
bool Reader::ReadAnyInt(bool& negative, uint64_t& bits) {
  if (!Need(1)) return false;
  const uint8_t b = bytes_[pos_];
  negative = false;
  if (b <= 0x7f) {
    ++pos_;
    bits = b;
    return true;
  }
  if (b >= 0xe0) {
    ++pos_;
    negative = true;
    // Widening through int8_t copies the sign: 0xff becomes -1, with all 64 bits set.
    bits = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(b)));
    return true;
  }
  if (b >= 0xcc && b <= 0xcf) {  // uint 8..64
    ++pos_;
    // The leading byte selects the width: 0xcc to 0xcf give 1, 2, 4 and 8 bytes.
    return ReadBigEndian(size_t{1} << (b - 0xcc), bits);
  }
  if (b >= 0xd0 && b <= 0xd3) {  // int 8..64, sign-extended
    ++pos_;
    const size_t n = size_t{1} << (b - 0xd0);
    uint64_t raw = 0;
    if (!ReadBigEndian(n, raw)) return false;
    // Moves the sign bit to bit 63 and shifts back arithmetically. For d1 FF 38, n is 2 and shift
    // is 48, so 0xFF38 becomes -200.
    const int shift = static_cast<int>(64 - 8 * n);
    const int64_t value =
        shift == 0 ? static_cast<int64_t>(raw) : static_cast<int64_t>(raw << shift) >> shift;
    negative = value < 0;
    bits = static_cast<uint64_t>(value);
    return true;
  }
  return Fail(WireError::UNEXPECTED_TYPE);
}

bool Reader::ReadInt64(int64_t& v) {
  bool negative = false;
  uint64_t bits = 0;
  if (!ReadAnyInt(negative, bits)) return false;
  // Only non-negative values are tested, because the pattern of a negative one also exceeds the
  // int64 maximum when seen as unsigned.
  if (!negative && bits > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    return Fail(WireError::OUT_OF_RANGE);
  }
  v = static_cast<int64_t>(bits);
  return true;
}

bool Reader::ReadInt32(int32_t& v) {
  int64_t wide = 0;
  if (!ReadInt64(wide)) return false;
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
    return Fail(WireError::OUT_OF_RANGE);
  }
  v = static_cast<int32_t>(wide);
  return true;
}

bool Reader::ReadUInt64(uint64_t& v) {
  bool negative = false;
  uint64_t bits = 0;
  if (!ReadAnyInt(negative, bits)) return false;
  // The sign decides, not the encoding: d0 05 is a signed form but reads as 5.
  if (negative) return Fail(WireError::OUT_OF_RANGE);
  v = bits;
  return true;
}

bool Reader::ReadBool(bool& v) {
  if (!Need(1)) return false;
  const uint8_t b = bytes_[pos_];
  if (b != 0xc2 && b != 0xc3) return Fail(WireError::UNEXPECTED_TYPE);
  ++pos_;
  v = b == 0xc3;
  return true;
}

// The view points into the input, so it is valid only while those bytes live; keep a copy for
// longer use. The bytes aren't checked as UTF-8.
bool Reader::ReadStringView(std::string_view& v) {
  if (!Need(1)) return false;
  const uint8_t b = bytes_[pos_];
  uint64_t n = 0;
  if (b >= 0xa0 && b <= 0xbf) {
    ++pos_;
    n = b & 0x1f;
  } else if (b >= 0xd9 && b <= 0xdb) {
    ++pos_;
    if (!ReadBigEndian(size_t{1} << (b - 0xd9), n)) return false;
  } else {
    return Fail(WireError::UNEXPECTED_TYPE);
  }
  if (n > Remaining()) return Fail(WireError::COUNT_TOO_LARGE);
  v = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<size_t>(n));
  pos_ += static_cast<size_t>(n);
  return true;
}

bool Reader::ReadNullableString(std::optional<std::string>& v) {
  if (TryReadNil()) {
    v.reset();
    return true;
  }
  std::string_view s;
  if (!ReadStringView(s)) return false;
  v.emplace(s);
  return true;
}

// Each pass takes one leading byte, jumps its payload and adds its nested values to pending. For
// 92 01 a1 78, pending goes from 1 to 2 after the array header, to 1 after 01 and to 0 after the
// string.
bool Reader::Skip() {
  // Iterative, so nesting costs no stack. Values still to skip; every one needs at least a byte, so the count
  // stays below the input size.
  uint64_t pending = 1;
  while (pending > 0) {
    if (!Need(1)) return false;
    const uint8_t b = bytes_[pos_++];
    --pending;
    uint64_t len = 0;       // payload bytes to jump over
    uint64_t children = 0;  // nested values
    // These values are complete in their leading byte: small integers, nil and booleans.
    if (b <= 0x7f || b >= 0xe0 || b == 0xc0 || b == 0xc2 || b == 0xc3) {
    } else if (b <= 0x8f) {
      children = uint64_t{b & 0x0fu} * 2;
    } else if (b <= 0x9f) {
      children = b & 0x0f;
    } else if (b <= 0xbf) {
      len = b & 0x1f;
    } else {
      switch (b) {
        case 0xc4:
        case 0xc5:
        case 0xc6:  // bin 8/16/32
          if (!ReadBigEndian(size_t{1} << (b - 0xc4), len)) return false;
          break;
        case 0xc7:
        case 0xc8:
        case 0xc9:  // ext 8/16/32: length, then a type byte
          if (!ReadBigEndian(size_t{1} << (b - 0xc7), len)) return false;
          // len is 64-bit, so the type byte can be added even to the largest 32-bit length without
          // wrapping.
          len += 1;
          break;
        case 0xca:
          len = 4;
          break;
        case 0xcb:
          len = 8;
          break;
        case 0xcc:
        case 0xcd:
        case 0xce:
        case 0xcf:
          len = uint64_t{1} << (b - 0xcc);
          break;
        case 0xd0:
        case 0xd1:
        case 0xd2:
        case 0xd3:
          len = uint64_t{1} << (b - 0xd0);
          break;
        case 0xd4:
        case 0xd5:
        case 0xd6:
        case 0xd7:
        case 0xd8:
          // Fixext holds a type byte plus 1, 2, 4, 8 or 16 data bytes: 0xd6 gives 1 + 4 = 5.
          len = 1 + (uint64_t{1} << (b - 0xd4));
          break;
        case 0xd9:
        case 0xda:
        case 0xdb:
          if (!ReadBigEndian(size_t{1} << (b - 0xd9), len)) return false;
          break;
        case 0xdc:
        case 0xdd:
          if (!ReadBigEndian(b == 0xdc ? 2 : 4, children)) return false;
          break;
        case 0xde:
        case 0xdf:
          if (!ReadBigEndian(b == 0xde ? 2 : 4, children)) return false;
          children *= 2;
          break;
        default:
          return Fail(WireError::INVALID_BYTE);  // 0xc1
      }
    }
    if (len > Remaining()) return Fail(WireError::COUNT_TOO_LARGE);
    pos_ += static_cast<size_t>(len);
    if (children > Remaining()) return Fail(WireError::COUNT_TOO_LARGE);
    pending += children;
    // Children may fit by themselves but not together with outer values still waiting, so the sum
    // is tested as well.
    if (pending > Remaining()) return Fail(WireError::COUNT_TOO_LARGE);
  }
  return true;
}

// start is taken before the leading byte, so raw includes the header and can be parsed again by
// itself. It is a view into the input, not a copy.
bool Reader::ReadRaw(std::span<const uint8_t>& raw) {
  const size_t start = pos_;
  if (!Skip()) return false;
  raw = bytes_.subspan(start, pos_ - start);
  return true;
}

// Pair each successful call with Leave, on error paths too. A refused call leaves depth_ unchanged
// and needs no Leave.
bool Reader::Enter() {
  if (!Ok()) return false;
  if (depth_ >= kMaxDepth) return Fail(WireError::TOO_DEEP);
  ++depth_;
  return true;
}

}  // namespace Network::Wire

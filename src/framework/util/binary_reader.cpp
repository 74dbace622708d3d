/*
 * Reads little-endian values and zero-terminated strings one after another from a byte range,
 * which is either a shared buffer or a borrowed view. Reads check the remaining length first and
 * advance pos_ only on success. A failed read sets error_ and moves to the end, so callers can
 * read a whole record and check for errors once. The two converters at the end translate between
 * UTF-16 and UTF-8, replacing malformed input with U+FFFD.
 */
#include "framework/util/binary_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/host/package.h"

namespace Qv {

BinaryReader::BinaryReader(std::string_view resource_name) {
  Bytes bytes;
  if (!Platform::Package::Read(resource_name, bytes)) {
    error_ = true;
    return;
  }
  SetData(std::move(bytes));
}

void BinaryReader::SetData(Bytes data) {
  SetData(std::make_shared<Bytes>(std::move(data)));
}

void BinaryReader::SetData(std::shared_ptr<Bytes> data) {
  // A null pointer becomes an empty buffer. view_ keeps the buffer's address and size, so the
  // vector must not be resized while it is being read.
  data_ = data ? std::move(data) : std::make_shared<Bytes>();
  view_ = std::span<const uint8_t>(data_->data(), data_->size());
  pos_ = 0;
  ready_ = true;
  error_ = false;
}

void BinaryReader::SetView(std::span<const uint8_t> view) {
  // Nothing is owned in this mode: the caller keeps the bytes alive, and SetItem refuses to write.
  data_.reset();
  view_ = view;
  pos_ = 0;
  ready_ = true;
  error_ = false;
}

// Clamps to the data: in 10 bytes, -3 goes to 0 and 25 to 10. An earlier error stays set.
void BinaryReader::SetPos(int64_t pos) {
  if (pos < 0) pos = 0;
  pos_ = static_cast<uint64_t>(pos) > view_.size() ? view_.size() : static_cast<size_t>(pos);
}

uint8_t BinaryReader::Item(size_t index) const {
  if (index >= view_.size()) {
    // Unlike Fail, this leaves pos_ alone, so sequential reading can go on.
    const_cast<BinaryReader*>(this)->error_ = true;
    return 0;
  }
  return view_[index];
}

// Writes into the shared buffer, so other holders of it see the change.
bool BinaryReader::SetItem(size_t index, uint8_t value) {
  if (!data_ || index >= data_->size()) return false;
  (*data_)[index] = value;
  return true;
}

void BinaryReader::Fail() {
  error_ = true;
  // At the end, any later read of at least one byte fails as well.
  pos_ = view_.size();
}

// Only checks; the caller advances pos_ itself.
bool BinaryReader::Take(size_t n) {
  if (n > Remaining()) {
    Fail();
    return false;
  }
  return true;
}

uint64_t BinaryReader::ReadLe(size_t n) {
  if (!Take(n)) return 0;
  uint64_t v = 0;
  // The bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234. n may be at most 8.
  for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(view_[pos_ + i]) << (8 * i);
  pos_ += n;
  return v;
}

bool BinaryReader::GetBool() {
  return ReadLe(1) != 0;
}
uint8_t BinaryReader::GetByte() {
  return static_cast<uint8_t>(ReadLe(1));
}
int16_t BinaryReader::GetShort() {
  return static_cast<int16_t>(static_cast<uint16_t>(ReadLe(2)));
}
uint16_t BinaryReader::GetUShort() {
  return static_cast<uint16_t>(ReadLe(2));
}
int32_t BinaryReader::GetInt() {
  return static_cast<int32_t>(static_cast<uint32_t>(ReadLe(4)));
}
uint32_t BinaryReader::GetUInt() {
  return static_cast<uint32_t>(ReadLe(4));
}
int64_t BinaryReader::GetLong() {
  return static_cast<int64_t>(ReadLe(8));
}
float BinaryReader::GetFloat() {
  return std::bit_cast<float>(static_cast<uint32_t>(ReadLe(4)));
}

std::string BinaryReader::GetStringAscii() {
  const uint8_t* begin = view_.data() + pos_;
  const uint8_t* end = view_.data() + view_.size();
  const uint8_t* zero = std::find(begin, end, uint8_t{0});
  // A missing terminator is a failure, not a string running to the end.
  if (zero == end) {
    Fail();
    return {};
  }
  std::string out(reinterpret_cast<const char*>(begin), static_cast<size_t>(zero - begin));
  pos_ += out.size() + 1;
  return out;
}

std::u16string BinaryReader::GetString() {
  size_t n = 0;
  for (;;) {
    const size_t at = pos_ + 2 * n;
    // Both bytes of the unit must fit before either is read.
    if (view_.size() - pos_ < 2 * n + 2) {  // no room for the next unit: terminator missing
      Fail();
      return {};
    }
    // Both bytes have to be zero, since a unit such as 'A' (41 00) contains one zero byte.
    if (view_[at] == 0 && view_[at + 1] == 0) break;
    ++n;
  }
  std::u16string out(n, u'\0');
  for (size_t i = 0; i < n; ++i) {
    const size_t at = pos_ + 2 * i;
    out[i] = static_cast<char16_t>(view_[at] | view_[at + 1] << 8);
  }
  pos_ += 2 * n + 2;
  return out;
}

std::string BinaryReader::GetStringUtf8() {
  return Utf16ToUtf8(GetString());
}

BinaryReader::Bytes BinaryReader::GetByteArray(int64_t size) {
  // The sign is tested first, because a negative size would turn into a huge unsigned one.
  if (size < 0 || static_cast<uint64_t>(size) > Remaining()) {
    Fail();
    return {};
  }
  const auto n = static_cast<size_t>(size);
  Bytes out(view_.begin() + static_cast<std::ptrdiff_t>(pos_),
            view_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
  pos_ += n;
  return out;
}

// Returns a window into the data without copying, valid only as long as the underlying bytes.
std::span<const uint8_t> BinaryReader::GetSpan(size_t size) {
  if (!Take(size)) return {};
  auto out = view_.subspan(pos_, size);
  pos_ += size;
  return out;
}

bool BinaryReader::GetBytes(std::span<uint8_t> out) {
  if (!Take(out.size())) {
    // On failure the output is zeroed, so the caller does not see leftovers.
    std::fill(out.begin(), out.end(), uint8_t{0});
    return false;
  }
  // An empty span may have a null pointer, which memcpy must not receive.
  if (!out.empty()) std::memcpy(out.data(), view_.data() + pos_, out.size());
  pos_ += out.size();
  return true;
}

bool BinaryReader::Skip(size_t n) {
  if (!Take(n)) return false;
  pos_ += n;
  return true;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A surrogate without its partner has no valid UTF-8 form.
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | cp >> 6));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | cp >> 12));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | cp >> 18));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<uint8_t>(s[i]);
    // These defaults stand for a byte that cannot start a sequence: one replacement, one byte
    // consumed.
    uint32_t cp = 0xFFFD;
    size_t len = 1;
    uint32_t min = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07, min = 0x10000;
    }
    if (len > 1) {
      bool ok = i + len <= s.size();
      // ok stops the loop before it reads past the end or beyond a bad byte.
      for (size_t k = 1; ok && k < len; ++k) {
        const auto cc = static_cast<uint8_t>(s[i + k]);
        if ((cc & 0xC0) != 0x80) ok = false;
        cp = cp << 6 | (cc & 0x3F);
      }
      // min rejects overlong forms: C0 80 decodes to 0, below 0x80. Resetting len to 1 retries
      // from the next byte.
      if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = 0xFFFD;
        len = 1;
      }
    }
    if (cp >= 0x10000) {
      // 0x1F600 leaves 0xF600, which splits into D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

}  // namespace Qv

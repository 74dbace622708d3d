#pragma once
// Little-endian cursor over the bytes of one binary file: Ae animations, atlases, asset lists, byte
// resources, built-in texts, tutorial scripts.
//
// Files come from outside, so a read that would pass the end never touches memory beyond the data:
// it returns zero (or an empty string/array), sets a sticky error flag and moves the cursor to the end,
// so loops of the form `while (Pos() < Size())` stop. Callers check Error() once after parsing.
// One thread at a time per reader.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <string>
#include <vector>

namespace Qv {

class BinaryReader {
 public:
  using Bytes = std::vector<uint8_t>;

  // No data yet: Ready() is false until SetData (loaders hand such a reader out at once).
  BinaryReader() = default;
  // Takes the bytes (moved, not copied).
  explicit BinaryReader(Bytes data) { SetData(std::move(data)); }
  // Shares the bytes with whoever else holds them.
  explicit BinaryReader(std::shared_ptr<Bytes> data) { SetData(std::move(data)); }
  // Reads bytes owned by the caller, who keeps them alive while the reader is used. Item writes
  // are refused on such a reader.
  explicit BinaryReader(std::span<const uint8_t> view) { SetView(view); }
  // Reads the package resource of that name ("PkgBytes/UserText"). A resource that is missing (or
  // a name that would leave the package) leaves the reader not Ready, with Error() set.
  explicit BinaryReader(std::string_view resource_name);

  void SetData(Bytes data);
  void SetData(std::shared_ptr<Bytes> data);
  void SetView(std::span<const uint8_t> view);

  bool Ready() const { return ready_; }
  size_t Size() const { return view_.size(); }
  // The bytes themselves (not a copy).
  std::span<const uint8_t> Data() const { return view_; }
  // The owned array, or nullptr for a view reader.
  const std::shared_ptr<Bytes>& SharedData() const { return data_; }

  size_t Pos() const { return pos_; }
  // Clamped to 0..Size(); Size() is the end.
  void SetPos(int64_t pos);
  size_t Remaining() const { return view_.size() - pos_; }
  bool Has(size_t n) const { return n <= Remaining(); }
  bool AtEnd() const { return pos_ >= view_.size(); }

  // Set by the first read that ran past the end; stays set until SetData/SetView/ClearError.
  bool Error() const { return error_; }
  void ClearError() { error_ = false; }

  // Absolute byte access; the cursor does not move. Out of range reads give 0 (and set the error);
  // out of range writes, and writes to a view reader, are ignored and return false.
  uint8_t Item(size_t index) const;
  bool SetItem(size_t index, uint8_t value);

  bool GetBool();  // any non-zero byte is true
  uint8_t GetByte();
  int16_t GetShort();
  uint16_t GetUShort();
  int32_t GetInt();
  uint32_t GetUInt();
  int64_t GetLong();
  float GetFloat();

  // Zero-terminated strings; the terminator is consumed and not returned. A missing terminator is
  // an error: nothing is returned and the cursor moves to the end.
  // One byte per character (ISO-8859-1 codes 0..255, stored as raw bytes; ASCII round-trips).
  std::string GetStringAscii();
  // One UTF-16 code unit per character, two bytes each; surrogate pairs pass through as two units.
  std::u16string GetString();
  // GetString converted to UTF-8 (unpaired surrogates become U+FFFD).
  std::string GetStringUtf8();

  // A copy of the next n bytes. Asking for more than Remaining() is an error and returns nothing.
  Bytes GetByteArray(int64_t size);
  // The next n bytes without a copy (valid while the data lives); empty and an error when short.
  std::span<const uint8_t> GetSpan(size_t size);
  // Copies exactly out.size() bytes; false (out zeroed) and an error when short.
  bool GetBytes(std::span<uint8_t> out);
  // Moves the cursor on by n bytes; an error when short.
  bool Skip(size_t n);

 private:
  // Bounds check for a read of n bytes at the cursor; marks the failure when short.
  bool Take(size_t n);
  uint64_t ReadLe(size_t n);
  void Fail();

  std::shared_ptr<Bytes> data_;    // owner of the bytes (may be null for a view)
  std::span<const uint8_t> view_;  // what is read: data_'s bytes or the caller's
  size_t pos_ = 0;                 // next byte to read, 0..Size()
  bool ready_ = false;
  bool error_ = false;
};

// UTF-16 to UTF-8 and back, shared by the reader and the builder (and text code).
std::string Utf16ToUtf8(std::u16string_view s);
std::u16string Utf8ToUtf16(std::string_view s);

}  // namespace Qv

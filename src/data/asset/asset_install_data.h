#pragma once
// Asset::InstallData: the install bitmap (inst.bin). Bit (Index % 8), from the least significant, of
// byte (Index / 8) is set when the item's bytes are completely in data.bin. Pad bits past the last item
// start set, so everything is installed exactly when every byte is 0xFF.
//
// Bits are changed with atomic byte operations: the installer's writer sets bits on a pool thread
// while the main thread reads them and clears bits after a failed check.

#include <cstdint>
#include <span>
#include <vector>

namespace Asset {

class InstallData {
 public:
  InstallData() = default;
  // A fresh bitmap for `count` items: all clear but the pad bits.
  explicit InstallData(int count) { Init(count); }
  void Init(int count);
  // Takes a stored bitmap; false (and left empty) when its length does not fit `count` items.
  bool Assign(std::span<const uint8_t> bytes, int count);

  InstallData(const InstallData& o) : bytes_(o.Snapshot()), count_(o.count_) {}
  InstallData& operator=(const InstallData& o) {
    if (this != &o) {
      bytes_ = o.Snapshot();
      count_ = o.count_;
    }
    return *this;
  }
  InstallData(InstallData&&) = default;
  InstallData& operator=(InstallData&&) = default;

  bool Get(int index) const;
  void Set(int index);
  void Reset(int index);
  // Every byte 0xFF (true for an empty list).
  bool Installed() const;
  int Count() const { return count_; }
  size_t ByteSize() const { return bytes_.size(); }
  // One byte, read atomically (the writer copies it into inst.bin).
  uint8_t Byte(size_t i) const;
  // A copy of every byte, each read atomically.
  std::vector<uint8_t> Snapshot() const;

  static size_t BytesFor(int count) { return count <= 0 ? 0 : (static_cast<size_t>(count) + 7) / 8; }

 private:
  bool InRange(int index) const { return index >= 0 && index < count_; }
  std::vector<uint8_t> bytes_;
  int count_ = 0;
};

}  // namespace Asset

/*
 * Keeps one bit per item in bytes_, with count_ limiting which indexes may be touched. Init or
 * Assign sizes the storage first and is not atomic, so it must not overlap other calls; after
 * that, Get, Set and Reset work on single bytes atomically.
 */
#include "data/asset/asset_install_data.h"

#include <atomic>

namespace Asset {

namespace {
// Bytes of the bitmap are shared between the main thread and the installer's writer.
std::atomic_ref<uint8_t> At(std::vector<uint8_t>& v, size_t i) {
  return std::atomic_ref<uint8_t>(v[i]);
}
uint8_t Load(const std::vector<uint8_t>& v, size_t i) {
  // The const_cast only satisfies atomic_ref, which takes a mutable reference; the byte is just
  // loaded.
  return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(v[i])).load(std::memory_order_acquire);
}
}  // namespace

void InstallData::Init(int count) {
  count_ = count < 0 ? 0 : count;
  bytes_.assign(BytesFor(count_), 0);
  // Pad bits past the last item count as installed.
  for (size_t bit = static_cast<size_t>(count_); bit < bytes_.size() * 8; ++bit) {
    bytes_[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
  }
}

bool InstallData::Assign(std::span<const uint8_t> bytes, int count) {
  if (count < 0 || bytes.size() != BytesFor(count)) {
    bytes_.clear();
    count_ = 0;
    return false;
  }
  bytes_.assign(bytes.begin(), bytes.end());
  count_ = count;
  return true;
}

bool InstallData::Get(int index) const {
  if (!InRange(index)) return false;
  return (Load(bytes_, static_cast<size_t>(index) / 8) >> (index % 8)) & 1u;
}

void InstallData::Set(int index) {
  if (!InRange(index)) return;
  // Changes one bit in a single atomic step, so simultaneous changes to its neighbours in the byte
  // are kept.
  At(bytes_, static_cast<size_t>(index) / 8)
      .fetch_or(static_cast<uint8_t>(1u << (index % 8)), std::memory_order_acq_rel);
}

void InstallData::Reset(int index) {
  if (!InRange(index)) return;
  At(bytes_, static_cast<size_t>(index) / 8)
      .fetch_and(static_cast<uint8_t>(~(1u << (index % 8))), std::memory_order_acq_rel);
}

bool InstallData::Installed() const {
  for (size_t i = 0; i < bytes_.size(); ++i) {
    if (Load(bytes_, i) != 0xFF) return false;
  }
  return true;
}

uint8_t InstallData::Byte(size_t i) const {
  return i < bytes_.size() ? Load(bytes_, i) : 0;
}

std::vector<uint8_t> InstallData::Snapshot() const {
  std::vector<uint8_t> out(bytes_.size());
  for (size_t i = 0; i < bytes_.size(); ++i) out[i] = Load(bytes_, i);
  return out;
}

}  // namespace Asset

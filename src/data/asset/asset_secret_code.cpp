/*
 * Scrambles and descrambles bytes by chaining each with the previous scrambled byte and a stepping
 * key, hashing the plain side in the same pass.
 */
#include "data/asset/asset_secret_code.h"

namespace Asset {

int64_t SecretCode::Revert(std::span<const uint8_t> src, std::span<uint8_t> dst) {
  if (dst.size() < src.size()) return 0;
  uint8_t c = CHAIN_START;
  uint8_t k = 0;
  uint64_t h = FNV_OFFSET_BASIS;
  const size_t n = src.size();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t s = src[i];  // read before the write: src and dst may alias
    const uint8_t p = static_cast<uint8_t>(c ^ static_cast<uint8_t>(s - k));
    dst[i] = p;
    h = (h * FNV_PRIME) ^ p;
    c = s;
    k = static_cast<uint8_t>(k + KEY_STEP);
  }
  return static_cast<int64_t>(h);
}

int64_t SecretCode::Convert(std::span<uint8_t> data) {
  uint8_t c = CHAIN_START;
  uint8_t k = 0;
  uint64_t h = FNV_OFFSET_BASIS;
  for (uint8_t& b : data) {
    const uint8_t p = b;
    h = (h * FNV_PRIME) ^ p;
    // In hex, plain 41 42 gives (A7 ^ 41) + 00 = E6, then (E6 ^ 42) + 3D = E1. Revert undoes the
    // second as E1 - 3D = A4, A4 ^ E6 = 42. Sums wrap at 256.
    const uint8_t s = static_cast<uint8_t>(k + (c ^ p));
    b = s;
    c = s;
    k = static_cast<uint8_t>(k + KEY_STEP);
  }
  return static_cast<int64_t>(h);
}

int64_t SecretCode::GetHash(std::span<const uint8_t> bytes) {
  uint64_t h = FNV_OFFSET_BASIS;
  for (const uint8_t p : bytes) h = (h * FNV_PRIME) ^ p;
  return static_cast<int64_t>(h);
}

}  // namespace Asset

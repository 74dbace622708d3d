#pragma once
// Asset::SecretCode: the byte scramble of the asset list, the asset items and the master-data file,
// with the 64-bit FNV-1 of the plain bytes that every item carries in the asset list.
//
// The scramble only keeps casual eyes off the files; it is not a cipher. Integrity comes from the
// FNV-1 value checked against the list, transport safety from TLS.

#include <cstddef>
#include <cstdint>
#include <span>

namespace Asset {

class SecretCode {
 public:
  // Chain byte the scramble starts from and the step of its key byte. The tool that prepares the
  // server's files uses the same pair.
  static constexpr uint8_t CHAIN_START = 0xA7;
  static constexpr uint8_t KEY_STEP = 0x3D;

  static constexpr uint64_t FNV_OFFSET_BASIS = 0xcbf29ce484222325ull;
  static constexpr uint64_t FNV_PRIME = 0x100000001b3ull;

  // Descrambles src into dst and returns the FNV-1 of the plain bytes. dst must be at least as long
  // as src (only src.size() bytes are written); src and dst may be the same bytes (in place).
  // Returns the offset basis for an empty input; writes nothing when dst is too short and returns 0.
  static int64_t Revert(std::span<const uint8_t> src, std::span<uint8_t> dst);
  // In place.
  static int64_t Revert(std::span<uint8_t> data) { return Revert(data, data); }

  // The inverse, for the content tools: scrambles in place, returns the FNV-1 of the plain input.
  static int64_t Convert(std::span<uint8_t> data);
  // FNV-1 alone.
  static int64_t GetHash(std::span<const uint8_t> bytes);
};

}  // namespace Asset

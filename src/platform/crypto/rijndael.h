#pragma once
// Rijndael with a 256-bit block and a 256-bit key (Nb = 8, Nk = 8, 14 rounds). This is not AES: AES fixes the
// block at 128 bits, and the game's server enciphers request and reply bodies with 256-bit blocks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

class Rijndael256 {
 public:
  static constexpr size_t kBlockSize = 32;
  static constexpr size_t kKeySize = 32;
  static constexpr int kRounds = 14;

  explicit Rijndael256(std::span<const uint8_t, kKeySize> key);

  // One block; in and out may be the same buffer.
  void EncryptBlock(const uint8_t* in, uint8_t* out) const;
  void DecryptBlock(const uint8_t* in, uint8_t* out) const;

  // Length after zero padding: the next multiple of the block; a multiple stays as it is (0 stays 0).
  static size_t PaddedSize(size_t length) { return (length + kBlockSize - 1) / kBlockSize * kBlockSize; }

  // CBC with zero padding; out is resized to PaddedSize(plain.size()).
  void EncryptCbc(std::span<const uint8_t, kBlockSize> iv, std::span<const uint8_t> plain,
                  std::vector<uint8_t>& out) const;
  // CBC; the zero padding stays in the output. False (out emptied) when the length is not a multiple of
  // the block.
  bool DecryptCbc(std::span<const uint8_t, kBlockSize> iv, std::span<const uint8_t> cipher,
                  std::vector<uint8_t>& out) const;

 private:
  static constexpr size_t kWords = kBlockSize / 4;
  static constexpr size_t kScheduleWords = kWords * (kRounds + 1);

  std::array<uint32_t, kScheduleWords> enc_keys_{};
  // Round keys for the equivalent inverse cipher: reversed, with InvMixColumns applied to the middle rounds.
  std::array<uint32_t, kScheduleWords> dec_keys_{};
};

}  // namespace Platform

/*
 * Enciphers and deciphers 32-byte blocks, singly or chained as CBC. Lookup tables built at compile
 * time merge byte substitution and column mixing, so a round column costs four lookups and a key
 * XOR. The constructor expands the key into one schedule per direction, and the other methods only
 * read them. Callers of EncryptWords and DecryptWords XOR in round key 0 themselves, then these
 * run the 14 rounds on eight column words.
 */
#include "platform/crypto/rijndael.h"

#include <bit>
#include <cstring>

namespace Platform {
namespace {

// State words hold one column each, row 0 in the low byte (bytes are taken in order, little-endian).
constexpr uint8_t XTime(uint8_t x) {
  // Doubles x in the cipher's byte field: a bit shifted out of the top is folded back with 0x1b,
  // so 0x80 becomes 0x1b.
  return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Shift-and-add multiplication with XOR as the addition. GfMul(0x57, 3) is 0x57 ^ 0xae = 0xf9.
constexpr uint8_t GfMul(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  while (b) {
    if (b & 1) r ^= a;
    a = XTime(a);
    b >>= 1;
  }
  return r;
}

// n must be 1 to 31; with 0 the right shift would be by 32, which is undefined. MakeTables
// therefore handles k == 0 separately.
constexpr uint32_t Rotl(uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

// te[0][x] is the whole output column that a row 0 byte x contributes after SubBytes and
// MixColumns. te[1] to te[3] hold the same column rotated for the other rows, and td does this for
// the inverse steps.
struct Tables {
  uint8_t sbox[256]{};
  uint8_t inv_sbox[256]{};
  uint32_t te[4][256]{};
  uint32_t td[4][256]{};
};

constexpr Tables MakeTables() {
  Tables t;
  // Multiplicative inverses through powers of the generator 3 (cheap enough for any compiler's constexpr
  // budget).
  uint8_t pow3[256]{};
  // log3[0] is never meaningful, since no power of 3 is zero; the loop below tests x == 0 before
  // using it.
  uint8_t log3[256]{};
  uint8_t p = 1;
  for (int i = 0; i < 255; ++i) {
    pow3[i] = p;
    log3[p] = static_cast<uint8_t>(i);
    // p ^ 2p is 3p, the next power. The 255 steps visit each nonzero byte once.
    p = static_cast<uint8_t>(p ^ XTime(p));
  }
  for (int x = 0; x < 256; ++x) {
    // The inverse of 3^n is 3^(255 - n). The modulo matters for x = 1, whose log is 0: 255 would
    // be past the last power stored, and wraps to 0.
    const uint8_t inv = x == 0 ? 0 : pow3[(255 - log3[x]) % 255];
    uint8_t s = inv;
    uint8_t r = inv;
    // XORs the inverse with its four left rotations, then with 0x63. For x = 1 that is 0x01 ^ 0x02
    // ^ 0x04 ^ 0x08 ^ 0x10 = 0x1f, and the entry is 0x7c.
    for (int i = 0; i < 4; ++i) {
      r = static_cast<uint8_t>((r << 1) | (r >> 7));
      s ^= r;
    }
    s ^= 0x63;
    t.sbox[x] = s;
    t.inv_sbox[s] = static_cast<uint8_t>(x);
  }
  // Needs a second loop because inv_sbox is filled in the order of the S-box outputs and is
  // complete only once the first loop ends.
  for (int x = 0; x < 256; ++x) {
    const uint8_t s = t.sbox[x];
    // The MixColumns factors 2, 1, 1, 3 from row 0 up, with row 0 in the low byte. The inverse
    // below uses 14, 9, 13, 11.
    const uint32_t e = static_cast<uint32_t>(GfMul(s, 2)) | static_cast<uint32_t>(s) << 8 |
                       static_cast<uint32_t>(s) << 16 | static_cast<uint32_t>(GfMul(s, 3)) << 24;
    const uint8_t v = t.inv_sbox[x];
    const uint32_t d = static_cast<uint32_t>(GfMul(v, 14)) | static_cast<uint32_t>(GfMul(v, 9)) << 8 |
                       static_cast<uint32_t>(GfMul(v, 13)) << 16 | static_cast<uint32_t>(GfMul(v, 11)) << 24;
    for (int k = 0; k < 4; ++k) {
      t.te[k][x] = k == 0 ? e : Rotl(e, 8 * k);
      t.td[k][x] = k == 0 ? d : Rotl(d, 8 * k);
    }
  }
  return t;
}

constexpr Tables kT = MakeTables();

// ShiftRows offsets of rows 1, 2, 3 for an 8-column block.
constexpr int kC1 = 1;
// With eight columns rows 2 and 3 move by 3 and 4, where AES moves them by 2 and 3. The decryption
// columns subtract the same offsets.
constexpr int kC2 = 3;
constexpr int kC3 = 4;

// memcpy permits unaligned input. The swap on big-endian machines keeps row 0 in the low byte,
// which the lookups rely on.
inline uint32_t Load(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

inline void Store(uint8_t* p, uint32_t v) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  std::memcpy(p, &v, 4);
}

inline uint32_t SubWord(uint32_t w) {
  return static_cast<uint32_t>(kT.sbox[w & 0xff]) | static_cast<uint32_t>(kT.sbox[(w >> 8) & 0xff]) << 8 |
         static_cast<uint32_t>(kT.sbox[(w >> 16) & 0xff]) << 16 |
         static_cast<uint32_t>(kT.sbox[w >> 24]) << 24;
}

inline uint32_t InvMixColumn(uint32_t w) {
  // td already carries InvSubBytes, so feed it SubBytes of the word to leave InvMixColumns alone.
  return kT.td[0][kT.sbox[w & 0xff]] ^ kT.td[1][kT.sbox[(w >> 8) & 0xff]] ^
         kT.td[2][kT.sbox[(w >> 16) & 0xff]] ^ kT.td[3][kT.sbox[w >> 24]];
}

// One round column: T-table lookups of the shifted rows, then the round key. The column offsets are
// constants once the eight columns are unrolled, so the state stays in registers.
template <int J>
inline uint32_t EncColumn(const uint32_t* a, const uint32_t* rk) {
  return kT.te[0][a[J] & 0xff] ^ kT.te[1][(a[(J + kC1) & 7] >> 8) & 0xff] ^
         kT.te[2][(a[(J + kC2) & 7] >> 16) & 0xff] ^ kT.te[3][a[(J + kC3) & 7] >> 24] ^ rk[J];
}

// Undoes the row shifts by reading from the opposite side; adding 8 keeps the index positive
// before the mask. Column 0 takes its rows 1, 2 and 3 from columns 7, 5 and 4.
template <int J>
inline uint32_t DecColumn(const uint32_t* a, const uint32_t* rk) {
  return kT.td[0][a[J] & 0xff] ^ kT.td[1][(a[(J + 8 - kC1) & 7] >> 8) & 0xff] ^
         kT.td[2][(a[(J + 8 - kC2) & 7] >> 16) & 0xff] ^ kT.td[3][a[(J + 8 - kC3) & 7] >> 24] ^ rk[J];
}

// The last round has no MixColumns, so it reads plain S-box bytes instead of the te tables.
template <int J>
inline uint32_t EncLast(const uint32_t* a, const uint32_t* rk) {
  return (static_cast<uint32_t>(kT.sbox[a[J] & 0xff]) |
          static_cast<uint32_t>(kT.sbox[(a[(J + kC1) & 7] >> 8) & 0xff]) << 8 |
          static_cast<uint32_t>(kT.sbox[(a[(J + kC2) & 7] >> 16) & 0xff]) << 16 |
          static_cast<uint32_t>(kT.sbox[a[(J + kC3) & 7] >> 24]) << 24) ^
         rk[J];
}

template <int J>
inline uint32_t DecLast(const uint32_t* a, const uint32_t* rk) {
  return (static_cast<uint32_t>(kT.inv_sbox[a[J] & 0xff]) |
          static_cast<uint32_t>(kT.inv_sbox[(a[(J + 8 - kC1) & 7] >> 8) & 0xff]) << 8 |
          static_cast<uint32_t>(kT.inv_sbox[(a[(J + 8 - kC2) & 7] >> 16) & 0xff]) << 16 |
          static_cast<uint32_t>(kT.inv_sbox[a[(J + 8 - kC3) & 7] >> 24]) << 24) ^
         rk[J];
}

// src and dst must be different arrays: each output column reads four input columns, so writing in
// place would spoil later ones.
#define QV_RIJNDAEL_ROUND(F, src, dst, rk)                                                              \
  do {                                                                                                \
    dst[0] = F<0>(src, rk);                                                                           \
    dst[1] = F<1>(src, rk);                                                                           \
    dst[2] = F<2>(src, rk);                                                                           \
    dst[3] = F<3>(src, rk);                                                                           \
    dst[4] = F<4>(src, rk);                                                                           \
    dst[5] = F<5>(src, rk);                                                                           \
    dst[6] = F<6>(src, rk);                                                                           \
    dst[7] = F<7>(src, rk);                                                                           \
  } while (0)

// s holds the state after the first AddRoundKey; it comes back enciphered. Rounds alternate between two
// word arrays instead of copying the state after each one.
inline void EncryptWords(uint32_t* s, const uint32_t* keys) {
  constexpr size_t w = Rijndael256::kBlockSize / 4;
  uint32_t t[w];
  // r runs 1, 3, up to 11, which covers rounds 1 to 12 and leaves the state back in s after each
  // pair.
  for (int r = 1; r + 1 < Rijndael256::kRounds; r += 2) {
    QV_RIJNDAEL_ROUND(EncColumn, s, t, keys + r * w);
    QV_RIJNDAEL_ROUND(EncColumn, t, s, keys + (r + 1) * w);
  }
  // 14 rounds: 12 above, round 13 and the last one here.
  QV_RIJNDAEL_ROUND(EncColumn, s, t, keys + (Rijndael256::kRounds - 1) * w);
  QV_RIJNDAEL_ROUND(EncLast, t, s, keys + Rijndael256::kRounds * w);
}

// Has the same shape as EncryptWords because dec_keys_ is already reversed and transformed. The
// caller must have XORed in its first eight words, which are the last encryption round key.
inline void DecryptWords(uint32_t* s, const uint32_t* keys) {
  constexpr size_t w = Rijndael256::kBlockSize / 4;
  uint32_t t[w];
  for (int r = 1; r + 1 < Rijndael256::kRounds; r += 2) {
    QV_RIJNDAEL_ROUND(DecColumn, s, t, keys + r * w);
    QV_RIJNDAEL_ROUND(DecColumn, t, s, keys + (r + 1) * w);
  }
  QV_RIJNDAEL_ROUND(DecColumn, s, t, keys + (Rijndael256::kRounds - 1) * w);
  QV_RIJNDAEL_ROUND(DecLast, t, s, keys + Rijndael256::kRounds * w);
}

#undef QV_RIJNDAEL_ROUND

static_assert(Rijndael256::kRounds % 2 == 0, "the round loop above pairs the middle rounds");

}  // namespace

Rijndael256::Rijndael256(std::span<const uint8_t, kKeySize> key) {
  constexpr size_t nk = kKeySize / 4;
  for (size_t i = 0; i < nk; ++i) enc_keys_[i] = Load(key.data() + 4 * i);
  uint8_t rcon = 1;
  for (size_t i = nk; i < kScheduleWords; ++i) {
    uint32_t temp = enc_keys_[i - 1];
    if (i % nk == 0) {
      // Rotating left by 24 is rotating right by 8. The constant lands in the low byte, which is
      // row 0.
      temp = SubWord(Rotl(temp, 24)) ^ rcon;  // RotWord moves byte 1 to byte 0
      // The 120-word schedule uses 14 constants, more than the eight single bits: after 0x80 XTime
      // continues with 0x1b.
      rcon = XTime(rcon);
    } else if (i % nk == 4) {
      // A 256-bit key has this extra substitution halfway through each group of eight words.
      temp = SubWord(temp);
    }
    enc_keys_[i] = enc_keys_[i - nk] ^ temp;
  }
  for (int r = 0; r <= kRounds; ++r) {
    for (size_t j = 0; j < kWords; ++j) {
      const uint32_t w = enc_keys_[(kRounds - r) * kWords + j];
      // DecColumn mixes the state before adding the key, so a middle key must go through the same
      // mixing for the result to match. The first and last keys touch no mixing step and are
      // copied unchanged.
      dec_keys_[r * kWords + j] = (r == 0 || r == kRounds) ? w : InvMixColumn(w);
    }
  }
}

void Rijndael256::EncryptBlock(const uint8_t* in, uint8_t* out) const {
  uint32_t s[kWords];
  // The whole input is loaded before any output is written, which is what lets in and out be one
  // buffer.
  for (size_t j = 0; j < kWords; ++j) s[j] = Load(in + 4 * j) ^ enc_keys_[j];
  EncryptWords(s, enc_keys_.data());
  for (size_t j = 0; j < kWords; ++j) Store(out + 4 * j, s[j]);
}

void Rijndael256::DecryptBlock(const uint8_t* in, uint8_t* out) const {
  uint32_t s[kWords];
  for (size_t j = 0; j < kWords; ++j) s[j] = Load(in + 4 * j) ^ dec_keys_[j];
  DecryptWords(s, dec_keys_.data());
  for (size_t j = 0; j < kWords; ++j) Store(out + 4 * j, s[j]);
}

void Rijndael256::EncryptCbc(std::span<const uint8_t, kBlockSize> iv, std::span<const uint8_t> plain,
                             std::vector<uint8_t>& out) const {
  // 70 bytes give full = 64 and rest = 6, and the output is 96 bytes. plain must not view out's
  // own storage, as the resize may move it.
  const size_t full = plain.size() / kBlockSize * kBlockSize;
  const size_t rest = plain.size() - full;
  // A reused buffer of the right size is written over without being cleared first.
  out.resize(PaddedSize(plain.size()));
  // The chain stays in words: each block's input is plain ^ previous cipher block ^ round key 0.
  uint32_t chain[kWords];
  for (size_t j = 0; j < kWords; ++j) chain[j] = Load(iv.data() + 4 * j);
  const uint8_t* src = plain.data();
  uint8_t* dst = out.data();
  for (size_t off = 0; off < full; off += kBlockSize) {
    for (size_t j = 0; j < kWords; ++j) chain[j] ^= Load(src + off + 4 * j) ^ enc_keys_[j];
    // Afterwards chain holds this cipher block, which is both the output and the value mixed into
    // the next block.
    EncryptWords(chain, enc_keys_.data());
    for (size_t j = 0; j < kWords; ++j) Store(dst + off + 4 * j, chain[j]);
  }
  if (rest != 0) {
    // Padding leaves no mark of the original length, so a reader must learn it some other way.
    // Input that is already a multiple of 32 skips this step, and empty input gives empty output.
    uint8_t last[kBlockSize] = {};  // zero padding
    std::memcpy(last, src + full, rest);
    for (size_t j = 0; j < kWords; ++j) chain[j] ^= Load(last + 4 * j) ^ enc_keys_[j];
    EncryptWords(chain, enc_keys_.data());
    for (size_t j = 0; j < kWords; ++j) Store(dst + full + 4 * j, chain[j]);
  }
}

bool Rijndael256::DecryptCbc(std::span<const uint8_t, kBlockSize> iv, std::span<const uint8_t> cipher,
                             std::vector<uint8_t>& out) const {
  // An empty cipher text passes and yields an empty result.
  if (cipher.size() % kBlockSize != 0) {
    out.clear();
    return false;
  }
  out.resize(cipher.size());
  uint32_t prev[kWords];
  for (size_t j = 0; j < kWords; ++j) prev[j] = Load(iv.data() + 4 * j);
  const uint8_t* src = cipher.data();
  uint8_t* dst = out.data();
  for (size_t off = 0; off < cipher.size(); off += kBlockSize) {
    // DecryptWords overwrites s, so the cipher words are kept in c; the next block needs them as
    // prev.
    uint32_t c[kWords];
    uint32_t s[kWords];
    for (size_t j = 0; j < kWords; ++j) {
      c[j] = Load(src + off + 4 * j);
      s[j] = c[j] ^ dec_keys_[j];
    }
    DecryptWords(s, dec_keys_.data());
    for (size_t j = 0; j < kWords; ++j) {
      Store(dst + off + 4 * j, s[j] ^ prev[j]);
      prev[j] = c[j];
    }
  }
  // Success speaks only for the length: a wrong key or iv also returns true, with different bytes.
  return true;
}

}  // namespace Platform

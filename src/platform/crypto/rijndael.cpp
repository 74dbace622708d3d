#include "platform/crypto/rijndael.h"

#include <cstring>

namespace Platform {
namespace {

// State words hold one column each, row 0 in the low byte (bytes are taken in order, little-endian).
constexpr uint8_t XTime(uint8_t x) {
  return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

constexpr uint8_t GfMul(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  while (b) {
    if (b & 1) r ^= a;
    a = XTime(a);
    b >>= 1;
  }
  return r;
}

constexpr uint32_t Rotl(uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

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
  uint8_t log3[256]{};
  uint8_t p = 1;
  for (int i = 0; i < 255; ++i) {
    pow3[i] = p;
    log3[p] = static_cast<uint8_t>(i);
    p = static_cast<uint8_t>(p ^ XTime(p));
  }
  for (int x = 0; x < 256; ++x) {
    const uint8_t inv = x == 0 ? 0 : pow3[(255 - log3[x]) % 255];
    uint8_t s = inv;
    uint8_t r = inv;
    for (int i = 0; i < 4; ++i) {
      r = static_cast<uint8_t>((r << 1) | (r >> 7));
      s ^= r;
    }
    s ^= 0x63;
    t.sbox[x] = s;
    t.inv_sbox[s] = static_cast<uint8_t>(x);
  }
  for (int x = 0; x < 256; ++x) {
    const uint8_t s = t.sbox[x];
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
constexpr int kC2 = 3;
constexpr int kC3 = 4;

inline uint32_t Load(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

inline void Store(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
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

inline void XorBlock(uint8_t* dst, const uint8_t* a, const uint8_t* b) {
  for (size_t i = 0; i < Rijndael256::kBlockSize; ++i) dst[i] = a[i] ^ b[i];
}

}  // namespace

Rijndael256::Rijndael256(std::span<const uint8_t, kKeySize> key) {
  constexpr size_t nk = kKeySize / 4;
  for (size_t i = 0; i < nk; ++i) enc_keys_[i] = Load(key.data() + 4 * i);
  uint8_t rcon = 1;
  for (size_t i = nk; i < kScheduleWords; ++i) {
    uint32_t temp = enc_keys_[i - 1];
    if (i % nk == 0) {
      temp = SubWord(Rotl(temp, 24)) ^ rcon;  // RotWord moves byte 1 to byte 0
      rcon = XTime(rcon);
    } else if (i % nk == 4) {
      temp = SubWord(temp);
    }
    enc_keys_[i] = enc_keys_[i - nk] ^ temp;
  }
  for (int r = 0; r <= kRounds; ++r) {
    for (size_t j = 0; j < kWords; ++j) {
      const uint32_t w = enc_keys_[(kRounds - r) * kWords + j];
      dec_keys_[r * kWords + j] = (r == 0 || r == kRounds) ? w : InvMixColumn(w);
    }
  }
}

void Rijndael256::EncryptBlock(const uint8_t* in, uint8_t* out) const {
  uint32_t s[kWords];
  uint32_t t[kWords];
  for (size_t j = 0; j < kWords; ++j) s[j] = Load(in + 4 * j) ^ enc_keys_[j];
  for (int r = 1; r < kRounds; ++r) {
    const uint32_t* rk = &enc_keys_[r * kWords];
    for (size_t j = 0; j < kWords; ++j) {
      t[j] = kT.te[0][s[j] & 0xff] ^ kT.te[1][(s[(j + kC1) & 7] >> 8) & 0xff] ^
             kT.te[2][(s[(j + kC2) & 7] >> 16) & 0xff] ^ kT.te[3][s[(j + kC3) & 7] >> 24] ^ rk[j];
    }
    std::memcpy(s, t, sizeof s);
  }
  const uint32_t* rk = &enc_keys_[kRounds * kWords];
  for (size_t j = 0; j < kWords; ++j) {
    const uint32_t w = static_cast<uint32_t>(kT.sbox[s[j] & 0xff]) |
                       static_cast<uint32_t>(kT.sbox[(s[(j + kC1) & 7] >> 8) & 0xff]) << 8 |
                       static_cast<uint32_t>(kT.sbox[(s[(j + kC2) & 7] >> 16) & 0xff]) << 16 |
                       static_cast<uint32_t>(kT.sbox[s[(j + kC3) & 7] >> 24]) << 24;
    Store(out + 4 * j, w ^ rk[j]);
  }
}

void Rijndael256::DecryptBlock(const uint8_t* in, uint8_t* out) const {
  uint32_t s[kWords];
  uint32_t t[kWords];
  for (size_t j = 0; j < kWords; ++j) s[j] = Load(in + 4 * j) ^ dec_keys_[j];
  for (int r = 1; r < kRounds; ++r) {
    const uint32_t* rk = &dec_keys_[r * kWords];
    for (size_t j = 0; j < kWords; ++j) {
      t[j] = kT.td[0][s[j] & 0xff] ^ kT.td[1][(s[(j + 8 - kC1) & 7] >> 8) & 0xff] ^
             kT.td[2][(s[(j + 8 - kC2) & 7] >> 16) & 0xff] ^ kT.td[3][s[(j + 8 - kC3) & 7] >> 24] ^ rk[j];
    }
    std::memcpy(s, t, sizeof s);
  }
  const uint32_t* rk = &dec_keys_[kRounds * kWords];
  for (size_t j = 0; j < kWords; ++j) {
    const uint32_t w = static_cast<uint32_t>(kT.inv_sbox[s[j] & 0xff]) |
                       static_cast<uint32_t>(kT.inv_sbox[(s[(j + 8 - kC1) & 7] >> 8) & 0xff]) << 8 |
                       static_cast<uint32_t>(kT.inv_sbox[(s[(j + 8 - kC2) & 7] >> 16) & 0xff]) << 16 |
                       static_cast<uint32_t>(kT.inv_sbox[s[(j + 8 - kC3) & 7] >> 24]) << 24;
    Store(out + 4 * j, w ^ rk[j]);
  }
}

void Rijndael256::EncryptCbc(std::span<const uint8_t, kBlockSize> iv, std::span<const uint8_t> plain,
                             std::vector<uint8_t>& out) const {
  out.assign(PaddedSize(plain.size()), 0);
  if (!plain.empty()) std::memcpy(out.data(), plain.data(), plain.size());
  const uint8_t* prev = iv.data();
  for (size_t off = 0; off < out.size(); off += kBlockSize) {
    uint8_t* block = out.data() + off;
    XorBlock(block, block, prev);
    EncryptBlock(block, block);
    prev = block;
  }
}

bool Rijndael256::DecryptCbc(std::span<const uint8_t, kBlockSize> iv, std::span<const uint8_t> cipher,
                             std::vector<uint8_t>& out) const {
  out.clear();
  if (cipher.size() % kBlockSize != 0) return false;
  out.resize(cipher.size());
  const uint8_t* prev = iv.data();
  for (size_t off = 0; off < cipher.size(); off += kBlockSize) {
    uint8_t* block = out.data() + off;
    DecryptBlock(cipher.data() + off, block);
    XorBlock(block, block, prev);
    prev = cipher.data() + off;
  }
  return true;
}

}  // namespace Platform

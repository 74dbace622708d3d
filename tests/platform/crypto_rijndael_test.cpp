// Our Rijndael-256 against published known answers and against libmcrypt's "rijndael-256" in CBC mode.
#include "platform/crypto/rijndael.h"

#include <gtest/gtest.h>
#include <mcrypt.h>

#include <array>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Platform::Rijndael256;

// Takes two digits at a time; a last digit without a partner is dropped, so "abc" gives only 0xab.
std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// One known answer: cipher is the result of encrypting plain under key iterations times, each
// output being the next input.
struct Kat {
  std::vector<uint8_t> key, plain, cipher;
  int iterations = 1;
};

// Each line holds key, plain and cipher in hex, then an optional count. A file that cannot be
// opened gives an empty list, which the caller catches by checking the number of entries.
std::vector<Kat> LoadKats() {
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/platform/rijndael256_kat.txt");
  std::vector<Kat> kats;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::string k, p, c;
    Kat kat;
    ls >> k >> p >> c;
    // A failed read can store 0 in the field, so the default is set again.
    if (!(ls >> kat.iterations)) kat.iterations = 1;
    kat.key = FromHex(k);
    kat.plain = FromHex(p);
    kat.cipher = FromHex(c);
    kats.push_back(kat);
  }
  return kats;
}

// libmcrypt's CBC over an already zero-padded buffer (libmcrypt leaves padding to the caller).
std::vector<uint8_t> Mcrypt(bool encrypt, const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv,
                            std::vector<uint8_t> data) {
  // libmcrypt works in place on whole 32-byte blocks: 33 bytes grow to 64, while 64 stay 64.
  data.resize(Rijndael256::PaddedSize(data.size()), 0);
  MCRYPT td =
      mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
  EXPECT_NE(td, nullptr);
  // EXPECT does not stop the function, and ASSERT cannot be used where a value is returned, so the
  // null handle needs its own exit.
  if (td == nullptr) return {};
  // The library takes non-const pointers, so it gets copies of key and iv.
  std::vector<uint8_t> k = key, v = iv;
  EXPECT_EQ(mcrypt_generic_init(td, k.data(), static_cast<int>(k.size()), v.data()), 0);
  if (!data.empty()) {
    if (encrypt) {
      mcrypt_generic(td, data.data(), static_cast<int>(data.size()));
    } else {
      mdecrypt_generic(td, data.data(), static_cast<int>(data.size()));
    }
  }
  mcrypt_generic_deinit(td);
  mcrypt_module_close(td);
  return data;
}

TEST(CryptoRijndael, KnownAnswersBothDirections) {
  const std::vector<Kat> kats = LoadKats();
  // Without this check an empty list would let the loop pass without testing anything.
  ASSERT_EQ(kats.size(), 10u);
  for (const Kat& kat : kats) {
    // The fixed-size span below reads 32 bytes whatever the vector holds, so the size is checked
    // first.
    ASSERT_EQ(kat.key.size(), 32u);
    const Rijndael256 cipher(std::span<const uint8_t, 32>(kat.key.data(), 32));
    std::array<uint8_t, 32> block;
    std::copy(kat.plain.begin(), kat.plain.end(), block.begin());
    // Input and output are the same block, which feeds each result into the next round and also
    // tests working in place.
    for (int i = 0; i < kat.iterations; ++i) cipher.EncryptBlock(block.data(), block.data());
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.end()), kat.cipher);
    // Starts from the cipher block left by the loop above; the same number of rounds must lead
    // back to plain.
    for (int i = 0; i < kat.iterations; ++i) cipher.DecryptBlock(block.data(), block.data());
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.end()), kat.plain);
  }
}

TEST(CryptoRijndael, CbcMatchesLibmcryptOnRandomInputs) {
  // A fixed seed gives the same inputs on each run, so a failure can be repeated.
  std::mt19937 rng(20240611);
  auto random_bytes = [&](size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
  };
  // Chosen mostly around block borders: 31, 32 and 33 bytes pad to 32, 32 and 64, and 4097 pads to
  // 4128.
  const size_t lengths[] = {0, 1, 4, 31, 32, 33, 63, 64, 65, 100, 1000, 4096, 4097};
  for (int round = 0; round < 4; ++round) {
    for (const size_t len : lengths) {
      SCOPED_TRACE("length " + std::to_string(len));
      const std::vector<uint8_t> key = random_bytes(32);
      const std::vector<uint8_t> iv = random_bytes(32);
      const std::vector<uint8_t> plain = random_bytes(len);
      const Rijndael256 cipher(std::span<const uint8_t, 32>(key.data(), 32));
      const std::span<const uint8_t, 32> iv_span(iv.data(), 32);

      std::vector<uint8_t> ours;
      cipher.EncryptCbc(iv_span, plain, ours);
      EXPECT_EQ(ours.size(), Rijndael256::PaddedSize(len));
      EXPECT_EQ(ours, Mcrypt(true, key, iv, plain));

      // Decipher what libmcrypt made from a random text, and check the padding stays in place.
      const std::vector<uint8_t> theirs = Mcrypt(true, key, iv, plain);
      std::vector<uint8_t> back;
      // DecryptCbc does not strip padding: a 33-byte text comes back as 64 bytes, the last 31 of
      // them zero. A caller must know the real length from elsewhere.
      ASSERT_TRUE(cipher.DecryptCbc(iv_span, theirs, back));
      std::vector<uint8_t> padded = plain;
      padded.resize(Rijndael256::PaddedSize(len), 0);
      EXPECT_EQ(back, padded);
      // The other direction: libmcrypt has to read what our cipher wrote.
      EXPECT_EQ(Mcrypt(false, key, iv, ours), padded);
    }
  }
}

TEST(CryptoRijndael, DecryptRejectsPartialBlocks) {
  const std::array<uint8_t, 32> key{}, iv{};
  const Rijndael256 cipher(key);
  for (const size_t len : {1u, 31u, 33u, 63u}) {
    // Starts with five bytes so that the check below proves a refused call clears the output.
    std::vector<uint8_t> out(5, 7);
    EXPECT_FALSE(cipher.DecryptCbc(iv, std::vector<uint8_t>(len, 0), out)) << len;
    EXPECT_TRUE(out.empty());
  }
  std::vector<uint8_t> out;
  // Zero bytes count as a whole number of blocks, so this succeeds with an empty result.
  EXPECT_TRUE(cipher.DecryptCbc(iv, std::vector<uint8_t>(), out));
  EXPECT_TRUE(out.empty());
}

TEST(CryptoRijndael, CbcChainsBlocks) {
  // Two equal plain blocks must give different cipher blocks in CBC.
  std::array<uint8_t, 32> key{}, iv{};
  for (size_t i = 0; i < 32; ++i) key[i] = static_cast<uint8_t>(i);
  const Rijndael256 cipher(key);
  std::vector<uint8_t> out;
  // 64 equal bytes make two equal blocks. CBC XORs the second with the first cipher block before
  // encrypting, so the halves differ; without chaining they would match.
  cipher.EncryptCbc(iv, std::vector<uint8_t>(64, 0x41), out);
  ASSERT_EQ(out.size(), 64u);
  EXPECT_NE(std::vector<uint8_t>(out.begin(), out.begin() + 32),
            std::vector<uint8_t>(out.begin() + 32, out.end()));
}

}  // namespace

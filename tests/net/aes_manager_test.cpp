// The body cipher: our enciphering checked against libmcrypt with the same key and iv.
#include "net/client/aes_manager.h"

#include <gtest/gtest.h>
#include <mcrypt.h>

#include <set>

#include "net/client/cipher_key.h"
#include "net/records/common_records.h"
#include "net/wire/serializer.h"
#include "platform/crypto/base64.h"

namespace {

using Platform::Base64;
using Type = AESManager::AESType;
using Error = AESManager::Error;

// 32 characters, because the cipher works on 32-byte blocks and the iv is one block long.
const std::string kIv = "0123456789abcdefghijABCDEFGHIJxy";

// What the server does with a reply record: zero-pad, encipher with libmcrypt, Base64.
std::string ServerEncipher(const std::string& iv, std::vector<uint8_t> plain) {
  // Rounds the size up to whole blocks: 4 bytes become (4 + 31) / 32 * 32 = 32, 32 stay 32, and an
  // empty record stays empty. CBC in libmcrypt takes whole blocks only.
  plain.resize((plain.size() + 31) / 32 * 32, 0);
  std::string key = Network::CipherKey::Value();
  // libmcrypt takes non-const pointers, so key and iv are handed over as local copies.
  std::string iv_copy = iv;
  MCRYPT td =
      mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
  EXPECT_NE(td, nullptr);
  // The ASSERT macros return without a value and cannot be used in a function that returns a
  // string, so a failed open is recorded above and left by hand here.
  if (td == nullptr) return {};
  mcrypt_generic_init(td, key.data(), 32, iv_copy.data());
  // Enciphers in place: the buffer holds the cipher text afterwards, and that is what gets encoded
  // below.
  if (!plain.empty()) mcrypt_generic(td, plain.data(), static_cast<int>(plain.size()));
  mcrypt_generic_deinit(td);
  mcrypt_module_close(td);
  return Base64::Encode(plain);
}

// A request is Base64 encoded twice, once before the cipher and once after. The single byte 0x90,
// an empty MessagePack array, becomes the four characters "kA==", is padded to one 32-byte block,
// and 32 bytes encode to 11 groups of 4, or 44 characters.
TEST(AesManager, EmptySendRecordIsOneBlockOf44Characters) {
  std::string body;
  ASSERT_EQ(AESManager::EncryptBody(kIv, std::vector<uint8_t>{0x90}, Type::NORMAL, body), Error::NONE);
  EXPECT_EQ(body.size(), 44u);
  // Base64(cipher("kA==" + 28 zero bytes)), as the server's own library makes it.
  EXPECT_EQ(body, ServerEncipher(kIv, std::vector<uint8_t>{'k', 'A', '=', '='}));

  std::vector<uint8_t> plain;
  ASSERT_EQ(AESManager::DecryptRJ256(kIv, body, Type::NORMAL, plain), Error::NONE);
  std::vector<uint8_t> expected = {'k', 'A', '=', '='};
  expected.resize(32, 0);
  EXPECT_EQ(plain, expected);
}

// With key, iv and record unchanged the body is the same text each time, so nothing random may
// enter EncryptBody. A request that is sent again relies on this if its body is built anew.
TEST(AesManager, RequestBodyRoundTripsAndResendsPostTheSameText) {
  const std::vector<uint8_t> record =
      Network::Wire::MessagePackSerializer::Serialize(Network::Api::CommonQvCoinResultData{1, 2, 3});
  std::string first, second;
  ASSERT_EQ(AESManager::EncryptBody(kIv, record, Type::NORMAL, first), Error::NONE);
  ASSERT_EQ(AESManager::EncryptBody(kIv, record, Type::NORMAL, second), Error::NONE);
  EXPECT_EQ(first, second);
  std::vector<uint8_t> inner;
  ASSERT_EQ(AESManager::DecryptRJ256(kIv, first, Type::NORMAL, inner), Error::NONE);
  const std::string inner_text(inner.begin(), inner.end());
  // Deciphering leaves the zero padding in place. A zero byte never occurs in Base64, so the first
  // one marks the end of the text; if the text fills its blocks exactly, find gives npos and the
  // whole string is kept.
  const std::string b64 = inner_text.substr(0, inner_text.find('\0'));
  std::vector<uint8_t> back;
  ASSERT_TRUE(Base64::Decode(b64, back));
  EXPECT_EQ(back, record);
  // Another iv gives another text.
  std::string other;
  ASSERT_EQ(AESManager::EncryptBody("zyxwvutsrqponmlkjihgfedcba987654", record, Type::NORMAL, other),
            Error::NONE);
  EXPECT_NE(other, first);
}

// Replies differ from requests: the record's bytes are enciphered directly, without the inner
// Base64. Zeros at the end could belong to the record, so DecryptRJ256 does not strip them, and
// the deserializer has to accept bytes left over after the record.
TEST(AesManager, ReplyBodyKeepsPaddingAndStillDecodes) {
  Network::Api::CommonReceiveResultData receipt;
  receipt.money.push_back({350});
  receipt.title_ids = {4};
  const std::vector<uint8_t> record = Network::Wire::MessagePackSerializer::Serialize(receipt);
  ASSERT_FALSE(record.empty());
  const std::string envelope_body = ServerEncipher(kIv, record);

  std::vector<uint8_t> plain;
  ASSERT_EQ(AESManager::DecryptRJ256(kIv, envelope_body, Type::NORMAL, plain), Error::NONE);
  EXPECT_EQ(plain.size(), (record.size() + 31) / 32 * 32);  // as long as the cipher text
  const auto decoded =
      Network::Wire::MessagePackSerializer::Deserialize<Network::Api::CommonReceiveResultData>(plain);
  ASSERT_TRUE(decoded.Ok() && decoded.value);
  ASSERT_EQ(decoded.value->money.size(), 1u);
  EXPECT_EQ(decoded.value->money[0].qty, 350);
  EXPECT_EQ(decoded.value->title_ids, std::vector<int32_t>{4});
  EXPECT_TRUE(decoded.value->charas.empty());
}

// 31 and 33 bytes lie just either side of one block, and "kA=" is not a whole group of four
// characters. The iv rows carry a valid 32-byte cipher text, so the iv alone is at fault there.
TEST(AesManager, DecipherErrorsAreReported) {
  const std::string short_cipher = Base64::Encode(std::vector<uint8_t>(31, 1));
  const std::string long_cipher = Base64::Encode(std::vector<uint8_t>(33, 1));
  const std::tuple<std::string, std::string, Error> cases[] = {
      {kIv, "not base64!", Error::NOT_BASE64},
      {kIv, "kA=", Error::NOT_BASE64},
      {kIv, short_cipher, Error::BAD_LENGTH},
      {kIv, long_cipher, Error::BAD_LENGTH},
      {kIv.substr(0, 31), Base64::Encode(std::vector<uint8_t>(32, 1)), Error::BAD_IV},
      {"", Base64::Encode(std::vector<uint8_t>(32, 1)), Error::BAD_IV},
  };
  for (const auto& [iv, text, error] : cases) {
    // Starts non-empty so that the check below proves the output is cleared on failure and not
    // merely left untouched.
    std::vector<uint8_t> out = {9};
    EXPECT_EQ(AESManager::DecryptRJ256(iv, text, Type::NORMAL, out), error) << text;
    EXPECT_TRUE(out.empty());
  }
  std::string out = "x";
  EXPECT_EQ(AESManager::EncryptRJ256("short", "kA==", Type::NORMAL, out), Error::BAD_IV);
  EXPECT_TRUE(out.empty());
}

// NONE looks at neither key nor iv: the empty iv that gives BAD_IV with NORMAL is accepted here.
// Nothing is padded either, so five characters come back as five bytes.
TEST(AesManager, NoneTypePassesTextThrough) {
  std::string enc;
  ASSERT_EQ(AESManager::EncryptRJ256("", "plain text", Type::NONE, enc), Error::NONE);
  EXPECT_EQ(enc, "plain text");
  std::vector<uint8_t> dec;
  ASSERT_EQ(AESManager::DecryptRJ256("", "plain", Type::NONE, dec), Error::NONE);
  EXPECT_EQ(std::string(dec.begin(), dec.end()), "plain");
}

TEST(AesManager, KeysAreTheSettingForBothCipheredTypes) {
  EXPECT_TRUE(AESManager::GetKey(Type::NONE).empty());
  const std::vector<uint8_t> normal = AESManager::GetKey(Type::NORMAL);
  EXPECT_EQ(normal, AESManager::GetKey(Type::PROJECT_MANAGER));
  const std::string& key = Network::CipherKey::Value();
  EXPECT_EQ(normal, std::vector<uint8_t>(key.begin(), key.end()));
  EXPECT_TRUE(Network::CipherKey::IsValid(key));
}

// A valid key has exactly 32 characters, all letters or digits. The refused rows have 31, 33, 32
// with a dash at the end, and none.
TEST(AesManager, CipherKeyValidation) {
  const std::pair<const char*, bool> cases[] = {
      {"UnkaiRun2Qv7CloudSeaDash9Wire4Ky", true},  {"0123456789abcdefghijABCDEFGHIJxy", true},
      {"0123456789abcdefghijABCDEFGHIJx", false},  {"0123456789abcdefghijABCDEFGHIJxyz", false},
      {"0123456789abcdefghijABCDEFGHIJx-", false}, {"", false},
  };
  for (const auto& [key, valid] : cases) EXPECT_EQ(Network::CipherKey::IsValid(key), valid) << key;
}

// With 62 characters and 32 places, a repeat within 200 strings cannot reasonably happen by
// chance, so a smaller set means that the generator restarted from the same state.
TEST(AesManager, RandomStringUsesTheAlphabetAndDoesNotRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string s = AESManager::RandomString(32);
    ASSERT_EQ(s.size(), 32u);
    for (const char c : s) EXPECT_NE(AESManager::kRandomStringChars.find(c), std::string_view::npos) << c;
    seen.insert(s);
  }
  // Calls in the same clock tick must differ (a clock-seeded generator repeats here).
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_EQ(AESManager::RandomString(0), "");
  EXPECT_EQ(AESManager::kRandomStringChars.size(), 62u);
}

}  // namespace

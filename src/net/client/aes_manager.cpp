/*
 * Encrypts and decrypts request text with 32-byte-block Rijndael in CBC mode, carrying the
 * ciphertext as Base64, and makes random strings. NORMAL and PROJECT_MANAGER share the single key
 * from CipherKey; for other types the text passes through unencrypted. Results go to an output
 * argument that is cleared first, and failures come back as an Error.
 */
#include "net/client/aes_manager.h"

#include "net/client/cipher_key.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/rijndael.h"
#include "platform/crypto/secure_random.h"

namespace {

using Platform::Rijndael256;

// One cipher for the whole run, keyed from the setting when first used.
const Rijndael256& Cipher() {
  // Built once, so a key set after the first use does not reach this cipher, although GetKey reads
  // the setting afresh. The setting must hold at least kKeySize bytes by then, since that many are
  // read.
  static const Rijndael256 cipher = [] {
    const std::string& key = Network::CipherKey::Value();
    return Rijndael256(std::span<const uint8_t, Rijndael256::kKeySize>(
        reinterpret_cast<const uint8_t*>(key.data()), Rijndael256::kKeySize));
  }();
  return cipher;
}

bool IvOk(std::string_view iv) {
  return iv.size() == Rijndael256::kBlockSize;
}

// A view into the caller's string with no length check of its own, so IvOk has to pass first.
std::span<const uint8_t, Rijndael256::kBlockSize> IvBytes(std::string_view iv) {
  return std::span<const uint8_t, Rijndael256::kBlockSize>(reinterpret_cast<const uint8_t*>(iv.data()),
                                                           Rijndael256::kBlockSize);
}

}  // namespace

const char* AESManagerErrorName(AESManager::Error e) {
  switch (e) {
    case AESManager::Error::NONE:
      return "none";
    case AESManager::Error::NOT_BASE64:
      return "not base64";
    case AESManager::Error::BAD_LENGTH:
      return "length not a multiple of the block";
    case AESManager::Error::BAD_IV:
      return "iv not 32 bytes";
  }
  return "unknown";
}

std::string AESManager::RandomString(int length) {
  std::string out;
  if (length <= 0) return out;
  out.reserve(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) {
    uint32_t index = 0;
    // A failed draw discards the characters so far: callers get the full length or an empty
    // string, never a shorter one.
    if (!Platform::SecureRandom::UniformBelow(static_cast<uint32_t>(kRandomStringChars.size()), index))
      return {};
    out.push_back(kRandomStringChars[index]);
  }
  return out;
}

std::vector<uint8_t> AESManager::GetKey(AESType type) {
  if (type != AESType::NORMAL && type != AESType::PROJECT_MANAGER) return {};
  const std::string& key = Network::CipherKey::Value();
  return std::vector<uint8_t>(key.begin(), key.end());
}

AESManager::Error AESManager::EncryptRJ256(std::string_view iv, std::string_view text, AESType type,
                                           std::string& out) {
  out.clear();
  if (type != AESType::NORMAL && type != AESType::PROJECT_MANAGER) {
    out.assign(text);
    return Error::NONE;
  }
  // Checked after the pass-through above, so the IV matters only when a cipher is used.
  if (!IvOk(iv)) return Error::BAD_IV;
  std::vector<uint8_t> cipher;
  Cipher().EncryptCbc(IvBytes(iv),
                      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                      cipher);
  out = Platform::Base64::Encode(cipher);
  return Error::NONE;
}

AESManager::Error AESManager::DecryptRJ256(std::string_view iv, std::string_view text, AESType type,
                                           std::vector<uint8_t>& out) {
  out.clear();
  if (type != AESType::NORMAL && type != AESType::PROJECT_MANAGER) {
    out.assign(text.begin(), text.end());
    return Error::NONE;
  }
  if (!IvOk(iv)) return Error::BAD_IV;
  std::vector<uint8_t> cipher;
  if (!Platform::Base64::Decode(text, cipher)) return Error::NOT_BASE64;
  // The decoded bytes must fill whole blocks: 64 can be decrypted, 48 give BAD_LENGTH.
  if (!Cipher().DecryptCbc(IvBytes(iv), cipher, out)) return Error::BAD_LENGTH;
  return Error::NONE;
}

AESManager::Error AESManager::EncryptBody(std::string_view iv, std::span<const uint8_t> message_pack,
                                          AESType type, std::string& out) {
  // The bytes are Base64 text before encryption and the ciphertext is encoded again, so
  // DecryptRJ256 returns Base64 that still needs decoding.
  return EncryptRJ256(iv, Platform::Base64::Encode(message_pack), type, out);
}

/*
 * Chooses the key on first use and keeps its text and source together, so Value and From always
 * agree. Later changes to the environment have no effect.
 */
#include "net/client/cipher_key.h"

#include <cstdlib>

namespace Network {
namespace {

// The value agreed with the server for builds without the setting.
constexpr char kDefaultKey[] = "UnkaiRun2Qv7CloudSeaDash9Wire4Ky";
// sizeof counts the closing zero, so 33 - 1 must equal kLength.
static_assert(sizeof(kDefaultKey) - 1 == CipherKey::kLength);

struct Loaded {
  std::string value;
  CipherKey::Source source;
};

const Loaded& Load() {
  static const Loaded loaded = [] {
    const char* env = std::getenv(CipherKey::kEnvironmentVariable);
    // An empty variable counts as unset and gives DEFAULT; one of 31 characters gives
    // INVALID_ENVIRONMENT.
    if (env == nullptr || *env == '\0') return Loaded{kDefaultKey, CipherKey::Source::DEFAULT};
    if (!CipherKey::IsValid(env)) return Loaded{kDefaultKey, CipherKey::Source::INVALID_ENVIRONMENT};
    return Loaded{env, CipherKey::Source::ENVIRONMENT};
  }();
  return loaded;
}

}  // namespace

bool CipherKey::IsValid(std::string_view key) {
  if (key.size() != kLength) return false;
  for (const char c : key) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

const std::string& CipherKey::Value() {
  return Load().value;
}

CipherKey::Source CipherKey::From() {
  return Load().source;
}

}  // namespace Network

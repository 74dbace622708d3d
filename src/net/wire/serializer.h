#pragma once
// Encode and decode of whole values (a send record, a reply record, the reply envelope) through the default
// resolver. Decoding reads one value from the start of the buffer and ignores what follows (the cipher's
// zero padding); it never throws.

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/wire/formatter.h"

namespace Network::Wire {

template <class T>
struct Decoded {
  WireError error = WireError::NONE;
  std::optional<T> value;  // nullopt with no error: the input was nil (a null record)
  size_t read_size = 0;
  bool Ok() const { return error == WireError::NONE; }
};

class MessagePackSerializer {
 public:
  // The application entry registers the game's chain here; null puts the game's chain back.
  static void SetDefaultResolver(const IFormatterResolver* resolver);
  static const IFormatterResolver& DefaultResolver();

  template <class T>
  static WireError Serialize(const T& value, std::vector<uint8_t>& out,
                             const IFormatterResolver& resolver = DefaultResolver()) {
    return SerializePointer<T>(&value, out, resolver);
  }
  // A null value is written as nil.
  template <class T>
  static WireError Serialize(const std::optional<T>& value, std::vector<uint8_t>& out,
                             const IFormatterResolver& resolver = DefaultResolver()) {
    return SerializePointer<T>(value ? &*value : nullptr, out, resolver);
  }
  // Empty on failure (no formatter), which is never valid MessagePack.
  template <class T>
  static std::vector<uint8_t> Serialize(const T& value) {
    std::vector<uint8_t> out;
    if (Serialize(value, out) != WireError::NONE) out.clear();
    return out;
  }

  template <class T>
  static Decoded<T> Deserialize(std::span<const uint8_t> bytes,
                                const IFormatterResolver& resolver = DefaultResolver()) {
    Decoded<T> result;
    Reader rd(bytes);
    const IMessagePackFormatter<T>* f = resolver.template GetFormatter<T>();
    if (!f) {
      rd.Fail(WireError::NO_FORMATTER);
    } else if (!f->Deserialize(rd, result.value, resolver) && rd.Ok()) {
      rd.Fail(WireError::UNEXPECTED_TYPE);
    }
    result.error = rd.Error();
    result.read_size = rd.Offset();
    if (!result.Ok()) result.value.reset();
    return result;
  }

 private:
  template <class T>
  static WireError SerializePointer(const T* value, std::vector<uint8_t>& out,
                                    const IFormatterResolver& resolver) {
    out.clear();
    const IMessagePackFormatter<T>* f = resolver.template GetFormatter<T>();
    if (!f) return WireError::NO_FORMATTER;
    Writer w(out);
    f->Serialize(w, value, resolver);
    w.Finish();
    if (!w.Ok()) out.clear();
    return w.Error();
  }

  static std::atomic<const IFormatterResolver*> default_resolver_;
};

// What the application entry calls once at start: the game's chain becomes the default.
void RegisterDefaultResolver();

}  // namespace Network::Wire

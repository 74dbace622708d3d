#pragma once
// A value of any shape, kept as msgpack-c's object: what the primitive-object resolver serves.

#include <msgpack.hpp>

#include "net/wire/formatter.h"

namespace Network::Wire {

class PrimitiveObjectFormatter final : public IMessagePackFormatter<msgpack::object_handle> {
 public:
  size_t Serialize(Writer& w, const msgpack::object_handle* value,
                   const IFormatterResolver& r) const override;
  // The value is first delimited by our bounded reader, so msgpack-c only ever sees counts the input can
  // hold; nil gives nullopt.
  bool Deserialize(Reader& rd, std::optional<msgpack::object_handle>& value,
                   const IFormatterResolver& r) const override;
};

}  // namespace Network::Wire

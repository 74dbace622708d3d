/*
 * Carries a value of unknown shape between the wire and a msgpack object. Reading first cuts out
 * the bytes of one whole value, then lets msgpack-c parse that slice.
 */
#include "net/wire/primitive_object_formatter.h"

namespace Network::Wire {

size_t PrimitiveObjectFormatter::Serialize(Writer& w, const msgpack::object_handle* value,
                                           const IFormatterResolver&) const {
  const size_t start = w.Size();
  if (!value) {
    w.WriteNil();
  } else {
    w.Packer() << value->get();
  }
  return w.Size() - start;
}

bool PrimitiveObjectFormatter::Deserialize(Reader& rd, std::optional<msgpack::object_handle>& value,
                                           const IFormatterResolver&) const {
  if (rd.TryReadNil()) {
    value.reset();
    return true;
  }
  std::span<const uint8_t> raw;
  if (!rd.ReadRaw(raw)) return false;
  try {
    // A value of N bytes can't hold more than N elements or payload bytes, so the slice length
    // serves as each size limit. Depth needs its own limit because ReadRaw walks nesting without
    // counting levels.
    const msgpack::unpack_limit limit(raw.size(), raw.size(), raw.size(), raw.size(), raw.size(),
                                      static_cast<std::size_t>(Reader::kMaxDepth));
    value.emplace(
        msgpack::unpack(reinterpret_cast<const char*>(raw.data()), raw.size(), nullptr, nullptr, limit));
  } catch (const msgpack::depth_size_overflow&) {
    return rd.Fail(WireError::TOO_DEEP);
  } catch (const std::exception&) {
    return rd.Fail(WireError::UNEXPECTED_TYPE);
  }
  return true;
}

}  // namespace Network::Wire

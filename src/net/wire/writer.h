#pragma once
// MessagePack writer over msgpack-c's packer, which already picks the shortest form of every integer,
// string, array and map header.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <msgpack.hpp>

#include "net/wire/wire_error.h"

namespace Network::Wire {

class Writer {
 public:
  // msgpack-c writes through any type with write(const char*, size_t).
  struct Sink {
    std::vector<uint8_t>* out;
    void write(const char* p, size_t n) { out->insert(out->end(), p, p + n); }
  };

  explicit Writer(std::vector<uint8_t>& out) : sink_{&out}, packer_(sink_) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  size_t Size() const { return sink_.out->size(); }
  bool Ok() const { return error_ == WireError::NONE; }
  WireError Error() const { return error_; }
  void Fail(WireError e) {
    if (error_ == WireError::NONE) error_ = e;
  }

  void WriteNil() { packer_.pack_nil(); }
  void WriteBool(bool v) { v ? packer_.pack_true() : packer_.pack_false(); }
  void WriteInt32(int32_t v) { packer_.pack_int32(v); }
  void WriteInt64(int64_t v) { packer_.pack_int64(v); }
  void WriteUInt64(uint64_t v) { packer_.pack_uint64(v); }
  void WriteString(std::string_view s) {
    if (s.size() > UINT32_MAX) {
      Fail(WireError::COUNT_TOO_LARGE);
      s = {};
    }
    packer_.pack_str(static_cast<uint32_t>(s.size()));
    packer_.pack_str_body(s.data(), static_cast<uint32_t>(s.size()));
  }
  void WriteMapHeader(uint32_t n) { packer_.pack_map(n); }
  void WriteArrayHeader(uint32_t n) { packer_.pack_array(n); }
  // Bytes that already are MessagePack (pre-encoded keys, a value handed on whole).
  void WriteRaw(std::span<const uint8_t> bytes) {
    sink_.out->insert(sink_.out->end(), bytes.begin(), bytes.end());
  }
  msgpack::packer<Sink>& Packer() { return packer_; }

 private:
  Sink sink_;
  msgpack::packer<Sink> packer_;
  WireError error_ = WireError::NONE;
};

}  // namespace Network::Wire

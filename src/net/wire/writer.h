#pragma once
// MessagePack writer straight into a byte vector: every value picks its shortest form, the same bytes
// msgpack-c's packer writes (positive integers in the unsigned forms, str8 for 32..255 bytes).
// msgpack-c's packer is still offered for values of any shape (msgpack::object).
//
// While it writes, the vector is kept larger than what is written (growing a vector byte by byte costs a
// call and a clear per value); the vector holds exactly the written bytes once Finish() has run, which
// the destructor does too. Read the vector only after that.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    Writer* writer;
    void write(const char* p, size_t n) {
      if (n != 0) std::memcpy(writer->Grow(n), p, n);
    }
  };

  // Appends to what out already holds.
  explicit Writer(std::vector<uint8_t>& out) : out_(&out), pos_(out.size()), sink_{this}, packer_(sink_) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { Finish(); }

  // Cuts the vector to the bytes written; writing may go on after it.
  void Finish() { out_->resize(pos_); }

  size_t Size() const { return pos_; }
  bool Ok() const { return error_ == WireError::NONE; }
  WireError Error() const { return error_; }
  void Fail(WireError e) {
    if (error_ == WireError::NONE) error_ = e;
  }

  void WriteNil() { Byte(0xc0); }
  void WriteBool(bool v) { Byte(v ? 0xc3 : 0xc2); }
  void WriteInt32(int32_t v) { WriteInt64(v); }
  void WriteInt64(int64_t v) {
    if (v >= 0) return WriteUInt64(static_cast<uint64_t>(v));
    if (v >= -32) return Byte(static_cast<uint8_t>(v));
    uint8_t* p;
    if (v >= INT8_MIN) {
      p = Grow(2);
      p[0] = 0xd0;
      p[1] = static_cast<uint8_t>(v);
    } else if (v >= INT16_MIN) {
      p = Grow(3);
      p[0] = 0xd1;
      Big16(p + 1, static_cast<uint16_t>(v));
    } else if (v >= INT32_MIN) {
      p = Grow(5);
      p[0] = 0xd2;
      Big32(p + 1, static_cast<uint32_t>(v));
    } else {
      p = Grow(9);
      p[0] = 0xd3;
      Big64(p + 1, static_cast<uint64_t>(v));
    }
  }
  void WriteUInt64(uint64_t v) {
    if (v < 128) return Byte(static_cast<uint8_t>(v));
    uint8_t* p;
    if (v <= UINT8_MAX) {
      p = Grow(2);
      p[0] = 0xcc;
      p[1] = static_cast<uint8_t>(v);
    } else if (v <= UINT16_MAX) {
      p = Grow(3);
      p[0] = 0xcd;
      Big16(p + 1, static_cast<uint16_t>(v));
    } else if (v <= UINT32_MAX) {
      p = Grow(5);
      p[0] = 0xce;
      Big32(p + 1, static_cast<uint32_t>(v));
    } else {
      p = Grow(9);
      p[0] = 0xcf;
      Big64(p + 1, v);
    }
  }
  void WriteString(std::string_view s) {
    if (s.size() > UINT32_MAX) {
      Fail(WireError::COUNT_TOO_LARGE);
      s = {};
    }
    const size_t n = s.size();
    uint8_t* p;
    if (n < 32) {
      p = Grow(1 + n);
      *p++ = static_cast<uint8_t>(0xa0 | n);
    } else if (n <= UINT8_MAX) {
      p = Grow(2 + n);
      *p++ = 0xd9;
      *p++ = static_cast<uint8_t>(n);
    } else if (n <= UINT16_MAX) {
      p = Grow(3 + n);
      *p++ = 0xda;
      Big16(p, static_cast<uint16_t>(n));
      p += 2;
    } else {
      p = Grow(5 + n);
      *p++ = 0xdb;
      Big32(p, static_cast<uint32_t>(n));
      p += 4;
    }
    if (n != 0) std::memcpy(p, s.data(), n);
  }
  void WriteMapHeader(uint32_t n) { Header(n, 0x80, 0xde, 0xdf); }
  void WriteArrayHeader(uint32_t n) { Header(n, 0x90, 0xdc, 0xdd); }
  // Bytes that already are MessagePack (pre-encoded keys, a value handed on whole).
  void WriteRaw(std::span<const uint8_t> bytes) {
    if (!bytes.empty()) std::memcpy(Grow(bytes.size()), bytes.data(), bytes.size());
  }
  msgpack::packer<Sink>& Packer() { return packer_; }

 private:
  // Room for n more bytes at the end; the vector grows geometrically, so a warm buffer never reallocates.
  uint8_t* Grow(size_t n) {
    if (out_->size() - pos_ < n) out_->resize(std::max(out_->size() * 2, pos_ + n + 256));
    uint8_t* p = out_->data() + pos_;
    pos_ += n;
    return p;
  }
  void Byte(uint8_t b) { *Grow(1) = b; }
  void Header(uint32_t n, uint8_t fix, uint8_t tag16, uint8_t tag32) {
    if (n < 16) return Byte(static_cast<uint8_t>(fix | n));
    uint8_t* p;
    if (n <= UINT16_MAX) {
      p = Grow(3);
      p[0] = tag16;
      Big16(p + 1, static_cast<uint16_t>(n));
    } else {
      p = Grow(5);
      p[0] = tag32;
      Big32(p + 1, n);
    }
  }
  static void Big16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
  }
  static void Big32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
  }
  static void Big64(uint8_t* p, uint64_t v) {
    Big32(p, static_cast<uint32_t>(v >> 32));
    Big32(p + 4, static_cast<uint32_t>(v));
  }

  std::vector<uint8_t>* out_;
  size_t pos_;  // bytes written; out_->size() may be larger until Finish()
  Sink sink_;
  msgpack::packer<Sink> packer_;
  WireError error_ = WireError::NONE;
};

}  // namespace Network::Wire

#pragma once
// Formatters and resolvers: how each wire type is written and read.
//
// A record declares its fields once, as a static WireFields() returning a tuple of QV_WIRE_FIELD entries in
// declaration order; RecordFormatter<R> derives both directions from that list. Keys are the field names.
//
//   struct Ticker {
//     std::optional<std::string> text;
//     static constexpr auto WireFields() { return std::make_tuple(QV_WIRE_FIELD(Ticker, text)); }
//   };
//
// Field types and their wire types:
//   int32_t int, int64_t long, uint64_t uint64, bool bool, any enum (as int),
//   std::string (nil reads as ""), std::optional<std::string> (nil is null),
//   std::vector<int32_t> / std::vector<int64_t> int/long arrays, std::optional<R> a nested record (nil is
//   null), std::vector<R> an array of records. Arrays read nil as empty; a nil element of an array of
//   records carries nothing and is dropped.
// Integers, booleans, strings and integer arrays use the built-in codecs directly; nested records and arrays
// of records go through the resolver, which is asked once per type and keeps what it gets.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "net/wire/reader.h"
#include "net/wire/writer.h"

namespace Network::Wire {

class IFormatterResolver;

class FormatterBase {
 public:
  virtual ~FormatterBase() = default;
};

template <class T>
class IMessagePackFormatter : public FormatterBase {
 public:
  // Writes value, or nil when value is null; returns the number of bytes written.
  virtual size_t Serialize(Writer& w, const T* value, const IFormatterResolver& resolver) const = 0;
  // Reads one value: nil gives nullopt (an empty array for array types). False on a decoding failure,
  // whose reason the reader keeps.
  virtual bool Deserialize(Reader& rd, std::optional<T>& value, const IFormatterResolver& resolver) const = 0;
};

using FormatterFactory = std::unique_ptr<FormatterBase> (*)();

// What a resolver is asked for. C++ makes generic formatters at compile time, so the asking side hands over
// the ones it can make for the type; resolvers that serve generic kinds call them.
struct FormatterRequest {
  std::type_index type;
  FormatterFactory generic_array = nullptr;  // the type is std::vector<E>
  FormatterFactory attribute = nullptr;  // the type names its own formatter: using MessagePackFormatter = F
};

class IFormatterResolver {
 public:
  IFormatterResolver() : id_(NextId()) {}
  IFormatterResolver(const IFormatterResolver&) : id_(NextId()) {}
  IFormatterResolver& operator=(const IFormatterResolver&) { return *this; }
  virtual ~IFormatterResolver() = default;
  // A formatter for the type, owned and kept by the resolver; null when this resolver has none.
  virtual const FormatterBase* GetFormatter(const FormatterRequest& request) const = 0;

  template <class T>
  const IMessagePackFormatter<T>* GetFormatter() const;

 private:
  // Never reused, unlike an address: a per-type cache keyed by it cannot outlive its resolver's answer.
  static uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
  }
  const uint64_t id_;
};

// ---- record field lists ----

template <class R, class F>
struct Field {
  using Type = F;
  const char* key;
  F R::*member;
};

template <class R, class F>
constexpr Field<R, F> MakeField(const char* key, F R::*member) {
  return Field<R, F>{key, member};
}

// A field keyed by its own name.
#define QV_WIRE_FIELD(Record, name) ::Network::Wire::MakeField(#name, &Record::name)
// A field whose key cannot be its C++ name.
#define QV_WIRE_FIELD_KEY(Record, key, name) ::Network::Wire::MakeField(key, &Record::name)

template <class T>
concept WireRecord = requires {
  T::WireFields();
};

template <class T>
struct IsStdVector : std::false_type {};
template <class E>
struct IsStdVector<std::vector<E>> : std::true_type {
  using Element = E;
};

template <class T>
struct IsStdOptional : std::false_type {};
template <class E>
struct IsStdOptional<std::optional<E>> : std::true_type {
  using Element = E;
};

// ---- field codecs ----

// Anything not built in goes through the resolver.
template <class F>
struct FieldCodec {
  static void Write(Writer& w, const F& v, const IFormatterResolver& r) {
    const IMessagePackFormatter<F>* f = r.template GetFormatter<F>();
    if (!f) {
      w.Fail(WireError::NO_FORMATTER);
      w.WriteNil();
      return;
    }
    f->Serialize(w, &v, r);
  }
  static bool Read(Reader& rd, F& v, const IFormatterResolver& r) {
    const IMessagePackFormatter<F>* f = r.template GetFormatter<F>();
    if (!f) return rd.Fail(WireError::NO_FORMATTER);
    std::optional<F> tmp;
    if (!f->Deserialize(rd, tmp, r)) return false;
    v = tmp ? std::move(*tmp) : F{};
    return true;
  }
};

template <>
struct FieldCodec<int32_t> {
  static void Write(Writer& w, int32_t v, const IFormatterResolver&) { w.WriteInt32(v); }
  static bool Read(Reader& rd, int32_t& v, const IFormatterResolver&) { return rd.ReadInt32(v); }
};

template <>
struct FieldCodec<int64_t> {
  static void Write(Writer& w, int64_t v, const IFormatterResolver&) { w.WriteInt64(v); }
  static bool Read(Reader& rd, int64_t& v, const IFormatterResolver&) { return rd.ReadInt64(v); }
};

template <>
struct FieldCodec<uint64_t> {
  static void Write(Writer& w, uint64_t v, const IFormatterResolver&) { w.WriteUInt64(v); }
  static bool Read(Reader& rd, uint64_t& v, const IFormatterResolver&) { return rd.ReadUInt64(v); }
};

template <>
struct FieldCodec<bool> {
  static void Write(Writer& w, bool v, const IFormatterResolver&) { w.WriteBool(v); }
  static bool Read(Reader& rd, bool& v, const IFormatterResolver&) { return rd.ReadBool(v); }
};

template <>
struct FieldCodec<std::string> {
  static void Write(Writer& w, const std::string& v, const IFormatterResolver&) { w.WriteString(v); }
  static bool Read(Reader& rd, std::string& v, const IFormatterResolver&) {
    if (rd.TryReadNil()) {
      v.clear();
      return true;
    }
    std::string_view s;
    if (!rd.ReadStringView(s)) return false;
    v.assign(s);
    return true;
  }
};

template <>
struct FieldCodec<std::optional<std::string>> {
  static void Write(Writer& w, const std::optional<std::string>& v, const IFormatterResolver&) {
    if (v) {
      w.WriteString(*v);
    } else {
      w.WriteNil();
    }
  }
  static bool Read(Reader& rd, std::optional<std::string>& v, const IFormatterResolver&) {
    return rd.ReadNullableString(v);
  }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
  using Underlying = std::underlying_type_t<E>;
  static void Write(Writer& w, E v, const IFormatterResolver&) {
    if constexpr (std::is_signed_v<Underlying>) {
      w.WriteInt64(static_cast<int64_t>(v));
    } else {
      w.WriteUInt64(static_cast<uint64_t>(v));
    }
  }
  // Any integer that fits is taken as is, also when no member has the value.
  static bool Read(Reader& rd, E& v, const IFormatterResolver&) {
    if constexpr (std::is_signed_v<Underlying>) {
      int64_t wide = 0;
      if (!rd.ReadInt64(wide)) return false;
      if (wide < std::numeric_limits<Underlying>::min() || wide > std::numeric_limits<Underlying>::max()) {
        return rd.Fail(WireError::OUT_OF_RANGE);
      }
      v = static_cast<E>(wide);
    } else {
      uint64_t wide = 0;
      if (!rd.ReadUInt64(wide)) return false;
      if (wide > std::numeric_limits<Underlying>::max()) return rd.Fail(WireError::OUT_OF_RANGE);
      v = static_cast<E>(wide);
    }
    return true;
  }
};

// Integer arrays: nil reads as empty.
template <class I>
requires(std::is_same_v<I, int32_t> || std::is_same_v<I, int64_t>) struct FieldCodec<std::vector<I>> {
  static void Write(Writer& w, const std::vector<I>& v, const IFormatterResolver& r) {
    if (v.size() > UINT32_MAX) return w.Fail(WireError::COUNT_TOO_LARGE);
    w.WriteArrayHeader(static_cast<uint32_t>(v.size()));
    for (const I x : v) FieldCodec<I>::Write(w, x, r);
  }
  static bool Read(Reader& rd, std::vector<I>& v, const IFormatterResolver& r) {
    v.clear();
    if (rd.TryReadNil()) return true;
    uint32_t n = 0;
    if (!rd.ReadArrayHeader(n)) return false;
    v.reserve(n);  // n is at most the bytes left
    for (uint32_t i = 0; i < n; ++i) {
      I x{};
      if (!FieldCodec<I>::Read(rd, x, r)) return false;
      v.push_back(x);
    }
    return true;
  }
};

// A nullable nested value through its formatter.
template <class E>
requires(!std::is_same_v<E, std::string>) struct FieldCodec<std::optional<E>> {
  static void Write(Writer& w, const std::optional<E>& v, const IFormatterResolver& r) {
    const IMessagePackFormatter<E>* f = r.template GetFormatter<E>();
    if (!f) {
      w.Fail(WireError::NO_FORMATTER);
      w.WriteNil();
      return;
    }
    f->Serialize(w, v ? &*v : nullptr, r);
  }
  static bool Read(Reader& rd, std::optional<E>& v, const IFormatterResolver& r) {
    const IMessagePackFormatter<E>* f = r.template GetFormatter<E>();
    if (!f) return rd.Fail(WireError::NO_FORMATTER);
    return f->Deserialize(rd, v, r);
  }
};

// ---- formatters ----

// Built-in value types (integers, booleans, strings, integer arrays, enums) as a formatter object.
template <class T>
class PrimitiveFormatter final : public IMessagePackFormatter<T> {
 public:
  size_t Serialize(Writer& w, const T* value, const IFormatterResolver& r) const override {
    const size_t start = w.Size();
    if (!value) {
      w.WriteNil();
    } else {
      FieldCodec<T>::Write(w, *value, r);
    }
    return w.Size() - start;
  }
  bool Deserialize(Reader& rd, std::optional<T>& value, const IFormatterResolver& r) const override {
    T tmp{};
    if (!FieldCodec<T>::Read(rd, tmp, r)) return false;
    value = std::move(tmp);
    return true;
  }
};

// Enums as int: the spelling the registry's enum rows use.
template <class E>
requires std::is_enum_v<E>
using EnumFormatter = PrimitiveFormatter<E>;

// The generic array formatter over the element's formatter.
template <class E>
class ArrayFormatter final : public IMessagePackFormatter<std::vector<E>> {
 public:
  size_t Serialize(Writer& w, const std::vector<E>* value, const IFormatterResolver& r) const override {
    const size_t start = w.Size();
    if (!value) {
      w.WriteNil();
      return w.Size() - start;
    }
    const IMessagePackFormatter<E>* f = r.template GetFormatter<E>();
    if (!f) {
      w.Fail(WireError::NO_FORMATTER);
      w.WriteNil();
      return w.Size() - start;
    }
    if (value->size() > UINT32_MAX) {
      w.Fail(WireError::COUNT_TOO_LARGE);
      w.WriteNil();
      return w.Size() - start;
    }
    w.WriteArrayHeader(static_cast<uint32_t>(value->size()));
    for (const E& e : *value) f->Serialize(w, &e, r);
    return w.Size() - start;
  }

  bool Deserialize(Reader& rd, std::optional<std::vector<E>>& value,
                   const IFormatterResolver& r) const override {
    value.emplace();
    if (rd.TryReadNil()) return true;
    const IMessagePackFormatter<E>* f = r.template GetFormatter<E>();
    if (!f) return rd.Fail(WireError::NO_FORMATTER);
    uint32_t n = 0;
    if (!rd.ReadArrayHeader(n) || !rd.Enter()) return false;
    value->reserve(n);  // n is at most the bytes left
    for (uint32_t i = 0; i < n; ++i) {
      std::optional<E> e;
      if (!f->Deserialize(rd, e, r)) {
        rd.Leave();
        return false;
      }
      if (e) value->push_back(std::move(*e));
    }
    rd.Leave();
    return true;
  }
};

// One formatter per record type, built from the record's field list. Keys are written in declaration order
// (index 0 upwards); the reader takes keys in any order, skips unknown ones whole, lets the last of a
// duplicated key win and leaves missing fields at their defaults.
template <class R>
class RecordFormatter final : public IMessagePackFormatter<R> {
  static constexpr auto kFields = R::WireFields();
  static constexpr size_t kCount = std::tuple_size_v<std::remove_const_t<decltype(kFields)>>;
  using ReadFn = bool (*)(Reader&, R&, const IFormatterResolver&);
  template <size_t I>
  using FieldType = typename std::tuple_element_t<I, std::remove_const_t<decltype(kFields)>>::Type;

 public:
  static constexpr size_t FieldCount() { return kCount; }

  RecordFormatter() { Build(std::make_index_sequence<kCount>{}); }

  size_t Serialize(Writer& w, const R* value, const IFormatterResolver& r) const override {
    const size_t start = w.Size();
    if (!value) {
      w.WriteNil();
    } else if constexpr (kCount == 0) {
      w.WriteArrayHeader(0);  // a record without fields is the empty array
    } else {
      w.WriteMapHeader(static_cast<uint32_t>(kCount));  // map16 past 15 keys
      WriteFields(w, *value, r, std::make_index_sequence<kCount>{});
    }
    return w.Size() - start;
  }

  bool Deserialize(Reader& rd, std::optional<R>& value, const IFormatterResolver& r) const override {
    if (rd.TryReadNil()) {
      value.reset();
      return true;
    }
    uint32_t n = 0;
    if constexpr (kCount == 0) {
      if (!rd.ReadArrayHeader(n)) return false;
      for (uint32_t i = 0; i < n; ++i) {
        if (!rd.Skip()) return false;
      }
      value.emplace();
      return true;
    } else {
      if (!rd.ReadMapHeader(n) || !rd.Enter()) return false;
      R record{};
      size_t next = 0;  // keys usually come in declaration order: try the one after the last match first
      for (uint32_t i = 0; i < n; ++i) {
        bool ok;
        if (!rd.NextIsString()) {
          ok = rd.Skip() && rd.Skip();  // a key of another type is unknown by definition
        } else {
          std::string_view key;
          rd.ReadStringView(key);
          const size_t index = Find(key, next);
          if (index < kCount) {
            ok = readers_[index](rd, record, r);
            next = index + 1;
          } else {
            ok = rd.Skip();
          }
        }
        if (!ok) {
          rd.Leave();
          return false;
        }
      }
      rd.Leave();
      value = std::move(record);
      return true;
    }
  }

  std::string_view Key(size_t index) const { return keys_[index]; }
  // The key as MessagePack str bytes.
  std::span<const uint8_t> EncodedKey(size_t index) const {
    return std::span<const uint8_t>(encoded_keys_)
        .subspan(key_offsets_[index], key_offsets_[index + 1] - key_offsets_[index]);
  }

 private:
  template <size_t... I>
  void Build(std::index_sequence<I...>) {
    Writer w(encoded_keys_);
    ((keys_[I] = std::string_view(std::get<I>(kFields).key), key_offsets_[I] = w.Size(),
      w.WriteString(keys_[I]), readers_[I] = &ReadField<I>),
     ...);
    key_offsets_[kCount] = w.Size();
    w.Finish();
  }

  template <size_t I>
  static bool ReadField(Reader& rd, R& record, const IFormatterResolver& r) {
    return FieldCodec<FieldType<I>>::Read(rd, record.*(std::get<I>(kFields).member), r);
  }

  template <size_t... I>
  void WriteFields(Writer& w, const R& record, const IFormatterResolver& r, std::index_sequence<I...>) const {
    ((w.WriteRaw(EncodedKey(I)),
      FieldCodec<FieldType<I>>::Write(w, record.*(std::get<I>(kFields).member), r)),
     ...);
  }

  size_t Find(std::string_view key, size_t hint) const {
    if (hint < kCount && keys_[hint] == key) return hint;
    for (size_t i = 0; i < kCount; ++i) {
      if (keys_[i] == key) return i;
    }
    return kCount;
  }

  std::array<std::string_view, kCount> keys_{};
  std::array<size_t, kCount + 1> key_offsets_{};
  std::vector<uint8_t> encoded_keys_;
  std::array<ReadFn, kCount> readers_{};
};

// ---- asking a resolver ----

template <class T>
concept HasOwnFormatter = requires {
  typename T::MessagePackFormatter;
};

template <class T>
FormatterRequest MakeFormatterRequest() {
  FormatterRequest request{std::type_index(typeid(T))};
  if constexpr (IsStdVector<T>::value) {
    request.generic_array = []() -> std::unique_ptr<FormatterBase> {
      return std::make_unique<ArrayFormatter<typename IsStdVector<T>::Element>>();
    };
  }
  if constexpr (HasOwnFormatter<T>) {
    request.attribute = []() -> std::unique_ptr<FormatterBase> {
      return std::make_unique<typename T::MessagePackFormatter>();
    };
  }
  return request;
}

template <class T>
const IMessagePackFormatter<T>* IFormatterResolver::GetFormatter() const {
  // A resolver keeps what it hands out for its lifetime, so the answer for one resolver and type never
  // changes: each thread remembers the last one per type and skips the lookup, its lock and the cast
  // (a record array asks once per element type on every encode).
  struct Last {
    uint64_t resolver = 0;
    const IMessagePackFormatter<T>* formatter = nullptr;
  };
  thread_local Last last;
  if (last.resolver == id_) return last.formatter;
  // A resolver that answers with a formatter of another type is treated as having none.
  const auto* f = dynamic_cast<const IMessagePackFormatter<T>*>(GetFormatter(MakeFormatterRequest<T>()));
  last = {id_, f};
  return f;
}

}  // namespace Network::Wire

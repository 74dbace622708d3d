#pragma once
// How a master row's JSON keys map onto its fields: each table lists its fields by key, and the parser
// hands every value it reads to the field's setter, which checks the JSON type and range.
//
// Integer and enumeration fields take integer numbers within 32 bits; float fields take any number
// that rounds to a finite float, rounded once from its decimal text (a decimal rounded to a double
// first can land on the midpoint of two floats and then round the wrong way); text fields (and pooled
// texts) take strings. null leaves a field at its zero value, as a missing key does. Anything else
// makes the file unreadable.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

struct MasterValue {
  // BIG_INTEGER: an integer beyond 64 bits, known only by its text.
  enum class Kind { NUL, BOOLEAN, INT, UINT, FLOAT, BIG_INTEGER, STRING };
  Kind kind = Kind::NUL;
  int64_t i = 0;
  uint64_t u = 0;
  double d = 0.0;
  std::string_view s;       // the parser's unescaped text; valid while the parse runs
  std::string_view number;  // a number's own text where the parser looked it up; valid likewise
};

// True when d lies exactly halfway between two floats: the one case where the double alone does not
// say which way the decimal it came from rounds to a float. Checked for every float value, so the common
// answer costs a few instructions; below the floats' normal range the test is out of line.
bool MasterIsSmallFloatMidpoint(double d);
[[gnu::always_inline]] inline bool MasterIsFloatMidpoint(double d) {
  const uint64_t bits = std::bit_cast<uint64_t>(d);
  // A float keeps 23 of the double's 52 fraction bits: halfway is the next bit set, the rest clear.
  if ((bits & 0x1fffffff) != 0x10000000)
    return ((bits >> 52) & 0x7ff) < 1023 - 126 && (bits << 1) != 0 && MasterIsSmallFloatMidpoint(d);
  return ((bits >> 52) & 0x7ff) >= 1023 - 126 || MasterIsSmallFloatMidpoint(d);
}

// A number's decimal text (JSON's grammar) rounded once to a float; false when it rounds past the
// largest float. A number too small for a float is a zero of its sign. Out of line: the rare way.
bool MasterFloatFromText(std::string_view text, float& out);

inline bool MasterAssign(int32_t& field, const MasterValue& v) {
  switch (v.kind) {
    case MasterValue::Kind::NUL:
      return true;
    case MasterValue::Kind::INT:
      if (v.i < std::numeric_limits<int32_t>::min() || v.i > std::numeric_limits<int32_t>::max())
        return false;
      field = static_cast<int32_t>(v.i);
      return true;
    case MasterValue::Kind::UINT:
      if (v.u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
      field = static_cast<int32_t>(v.u);
      return true;
    default:
      return false;
  }
}

template <class E>
requires std::is_enum_v<E>
bool MasterAssign(E& field, const MasterValue& v) {
  int32_t raw = static_cast<int32_t>(field);
  if (!MasterAssign(raw, v)) return false;
  field = static_cast<E>(raw);
  return true;
}

[[gnu::always_inline]] inline bool MasterAssign(float& field, const MasterValue& v) {
  // Past this a double rounds to the float infinity (it is halfway from the largest float onwards).
  constexpr double kFloatOverflow = 0x1.ffffffp+127;
  if (!v.number.empty()) [[unlikely]]
    return MasterFloatFromText(v.number, field);
  switch (v.kind) {
    case MasterValue::Kind::NUL:
      return true;
    case MasterValue::Kind::INT:
      field = static_cast<float>(v.i);  // one rounding, from the integer itself
      return true;
    case MasterValue::Kind::UINT:
      field = static_cast<float>(v.u);
      return true;
    case MasterValue::Kind::FLOAT:
      if (!(std::fabs(v.d) < kFloatOverflow)) return false;
      field = static_cast<float>(v.d);
      return true;
    default:
      return false;
  }
}

inline bool MasterAssign(std::string& field, const MasterValue& v) {
  if (v.kind == MasterValue::Kind::NUL) return true;
  if (v.kind != MasterValue::Kind::STRING) return false;
  // Rows start empty: made at their size in one step (assign would go through its general replace).
  if (field.empty()) {
    field = std::string(v.s);
  } else {
    field.assign(v.s);
  }
  return true;
}

// A text of a table whose texts lie one after another in one buffer of the parse (`MasterDatas::TextPool`),
// so a table of thousands of texts is not thousands of allocations: where it starts and its length.
struct MasterPooledText {
  uint32_t at = 0;
  uint32_t size = 0;
};

// A string value appended to the pool. A pool never grows past 4 GiB (a text that would take it there
// is refused), so every text's place fits its 32 bits.
inline bool MasterAssign(MasterPooledText& field, const MasterValue& v, std::string& pool) {
  if (v.kind == MasterValue::Kind::NUL) return true;
  if (v.kind != MasterValue::Kind::STRING) return false;
  constexpr size_t kMaxPool = std::numeric_limits<uint32_t>::max();
  if (pool.size() > kMaxPool || v.s.size() > kMaxPool - pool.size()) return false;
  field.at = static_cast<uint32_t>(pool.size());
  field.size = static_cast<uint32_t>(v.s.size());
  pool.append(v.s);
  return true;
}

template <class Row>
struct MasterField {
  // What the field holds, so the parser can set integers, floats and texts through the member itself;
  // an enumeration goes through `set`. A pooled text goes to the parse's text pool.
  enum class Type : uint8_t { INT, ENUM, FLOAT, TEXT, POOLED_TEXT };
  const char* key;
  bool (*set)(Row& row, const MasterValue& value);  // enumerations only
  Type type = Type::INT;
  int32_t Row::*int_member = nullptr;
  float Row::*float_member = nullptr;
  std::string Row::*text_member = nullptr;
  MasterPooledText Row::*pooled_member = nullptr;
};

template <class Row, auto Member>
bool MasterSetField(Row& row, const MasterValue& value) {
  return MasterAssign(row.*Member, value);
}

template <class Row, auto Member>
constexpr MasterField<Row> MasterMakeField(const char* key) {
  using T = std::remove_cvref_t<decltype(std::declval<Row&>().*Member)>;
  using Type = typename MasterField<Row>::Type;
  MasterField<Row> f{key, nullptr};
  if constexpr (std::is_same_v<T, int32_t>) {
    f.type = Type::INT;
    f.int_member = Member;
  } else if constexpr (std::is_enum_v<T>) {
    f.type = Type::ENUM;
    f.set = &MasterSetField<Row, Member>;
  } else if constexpr (std::is_same_v<T, float>) {
    f.type = Type::FLOAT;
    f.float_member = Member;
  } else if constexpr (std::is_same_v<T, MasterPooledText>) {
    f.type = Type::POOLED_TEXT;  // set by the parser, which holds the pool
    f.pooled_member = Member;
  } else {
    static_assert(std::is_same_v<T, std::string>,
                  "a master field is an integer, an enumeration, a float, a text or a pooled text");
    f.type = Type::TEXT;
    f.text_member = Member;
  }
  return f;
}

// One entry of a table's field list: the JSON key is the field's name.
#define QV_MASTER_FIELD(Row, name) MasterMakeField<Row, &Row::name>(#name)

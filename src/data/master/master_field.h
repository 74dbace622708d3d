#pragma once
// How a master row's JSON keys map onto its fields: each table lists its fields by key, and the parser
// sets every value it reads through the field's member, checking the JSON type and range.
//
// Integer and enumeration fields take integer numbers within 32 bits; float fields take any number
// that rounds to a finite float, rounded once from its decimal text (a decimal rounded to a double
// first can land on the midpoint of two floats and then round the wrong way); text fields (and pooled
// texts) take strings. null leaves a field at its zero value, as a missing key does. Anything else
// makes the file unreadable.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// A number's decimal text (JSON's grammar) rounded once to a float; false when it rounds past the
// largest float. A number too small for a float is a zero of its sign.
bool MasterFloatFromText(std::string_view text, float& out);

// A text of a table whose texts lie one after another in one buffer of the parse (`MasterDatas::TextPool`),
// so a table of thousands of texts is not thousands of allocations: where it starts and its length.
struct MasterPooledText {
  uint32_t at = 0;
  uint32_t size = 0;
};

// A text appended to the pool. A pool never grows past 4 GiB (a text that would take it there is
// refused), so every text's place fits its 32 bits.
inline bool MasterAppendPooled(MasterPooledText& field, std::string_view text, std::string& pool) {
  constexpr size_t kMaxPool = std::numeric_limits<uint32_t>::max();
  if (pool.size() > kMaxPool || text.size() > kMaxPool - pool.size()) return false;
  field.at = static_cast<uint32_t>(pool.size());
  field.size = static_cast<uint32_t>(text.size());
  pool.append(text);
  return true;
}

template <class Row>
struct MasterField {
  // What the field holds, so the parser can set integers, floats and texts through the member itself;
  // an enumeration goes through `set`. A pooled text goes to the parse's text pool.
  enum class Type : uint8_t { INT, ENUM, FLOAT, TEXT, POOLED_TEXT };
  const char* key;
  void (*set)(Row& row, int32_t value);  // enumerations only
  Type type = Type::INT;
  int32_t Row::*int_member = nullptr;
  float Row::*float_member = nullptr;
  std::string Row::*text_member = nullptr;
  MasterPooledText Row::*pooled_member = nullptr;
};

template <class Row, auto Member>
void MasterSetEnum(Row& row, int32_t value) {
  row.*Member = static_cast<std::remove_cvref_t<decltype(row.*Member)>>(value);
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
    f.set = &MasterSetEnum<Row, Member>;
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

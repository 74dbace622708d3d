#include "data/master/master_parser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <span>
#include <vector>

#include <simdjson.h>

#include "data/master/master_field.h"

namespace {

namespace dom = simdjson::dom;
static_assert(MasterParser::kPadding >= simdjson::SIMDJSON_PADDING);

class Reader;

// The rows of one array. Each table's rows are read by code made for its row type, so a field is
// found and set without a virtual call per value.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void Clear() = 0;
  virtual void Reserve(size_t n) = 0;
  virtual bool ReadRows(Reader& reader, std::string_view table, dom::array rows) = 0;
};

inline uint64_t Load8(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline uint32_t Load4(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Keys are short: compared in two overlapping words (or three bytes), every load inside both keys. A
// loop over the bytes would end at a different count for each key of a row, a branch the processor
// misses once per key.
inline bool SameKey(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  if (n >= 8) {
    if (n > 16) return std::memcmp(x, y, n) == 0;
    return ((Load8(x) ^ Load8(y)) | (Load8(x + n - 8) ^ Load8(y + n - 8))) == 0;
  }
  if (n >= 4) return ((Load4(x) ^ Load4(y)) | (Load4(x + n - 4) ^ Load4(y + n - 4))) == 0;
  if (n == 0) return true;
  return (x[0] == y[0]) & (x[n / 2] == y[n / 2]) & (x[n - 1] == y[n - 1]);
}

template <class Row>
class Sink final : public RowSink {
 public:
  // `pool` takes the table's pooled texts; a table without them needs none.
  Sink(std::vector<Row>& rows, std::span<const MasterField<Row>> fields, std::string* pool = nullptr)
      : rows_(rows), fields_(fields), pool_(pool) {
    keys_.reserve(fields.size());
    for (const auto& f : fields) keys_.emplace_back(f.key);
  }
  void Clear() override { rows_.clear(); }
  void Reserve(size_t n) override { rows_.reserve(n); }
  bool ReadRows(Reader& reader, std::string_view table, dom::array rows) override;

 private:
  // The field's index, or -1 when the row has no field of that key. Rows usually list their keys in
  // declaration order, so the field after the last one found (`hint`) is tried first.
  int Find(std::string_view key, size_t& hint) const {
    const size_t n = keys_.size();
    size_t i = hint < n ? hint : 0;
    for (size_t k = 0; k < n; ++k) {
      if (SameKey(keys_[i], key)) {
        hint = i + 1;
        return static_cast<int>(i);
      }
      if (++i == n) i = 0;
    }
    return -1;
  }

  // Integers, floats and texts are set through the field's member, without a call through `set`;
  // enumerations, of many types, go through it.
  bool Set(Reader& reader, Row& row, const MasterField<Row>& field, MasterValue& v) const;
  std::vector<Row>& rows_;
  std::span<const MasterField<Row>> fields_;
  std::string* pool_;
  std::vector<std::string_view> keys_;
};

struct Table {
  std::string_view name;
  RowSink* sink;
};

// simdjson validates the whole text (grammar, numbers, literals, UTF-8, depth) in one pass of its
// fastest kernel for this CPU, chosen at run time; the rows are then filled from its tape. Values of
// unknown keys are walked too, so they are held to the same length bounds as the rest.
class Reader {
 public:
  Reader(std::span<const Table> tables, const MasterParser::Limits& limits, std::string& error)
      : tables_(tables), limits_(limits), error_(error) {}

  // `capacity` bytes are readable from text.data() (simdjson reads ahead); the text is copied once
  // when they are not enough.
  bool Read(std::string_view text, size_t capacity) {
    if (text.empty()) return Fail("the master text is empty");
    text_ = text;
    dom::parser parser;
    if (Check(parser.allocate(text.size(), static_cast<size_t>(limits_.max_depth)))) return false;
    const bool padded = capacity >= text.size() + simdjson::SIMDJSON_PADDING;
    dom::element doc;
    simdjson::padded_string narrowed;
    simdjson::error_code e = parser.parse(text.data(), text.size(), !padded).get(doc);
    if (e == simdjson::NUMBER_ERROR && NarrowBigIntegers(narrowed)) {
      e = parser.parse(narrowed).get(doc);
    }
    if (Check(e)) return false;
    dom::object root;
    if (doc.get_object().get(root) != simdjson::SUCCESS) return Fail("the text is not an object");
    for (const dom::key_value_pair member : root) {
      const Table* table = Find(member.key);
      if (table == nullptr) {
        if (!Walk(member.value)) return false;
      } else if (!ReadTable(*table, member.value)) {
        return false;
      }
    }
    return true;
  }

 public:
  bool Fail(std::string text) {
    if (error_.empty()) error_ = std::move(text);
    return false;
  }

 private:
  // True (and the error set) when e is an error.
  bool Check(simdjson::error_code e) {
    if (e == simdjson::SUCCESS) return false;
    if (e == simdjson::DEPTH_ERROR) {
      Fail("nested deeper than " + std::to_string(limits_.max_depth));
    } else {
      Fail(std::string("JSON error: ") + simdjson::error_message(e));
    }
    return true;
  }

  const Table* Find(std::string_view key) const {
    for (const Table& t : tables_) {
      if (t.name == key) return &t;
    }
    return nullptr;
  }

  bool ReadTable(const Table& table, dom::element value) {
    if (value.is_null()) {
      table.sink->Clear();  // null: no rows
      return true;
    }
    dom::array rows;
    if (value.get_array().get(rows) != simdjson::SUCCESS)
      return Fail(std::string(table.name) + " is not an array");
    table.sink->Clear();  // a table given twice keeps its last array
    table.sink->Reserve(std::min(rows.size(), limits_.max_rows));
    return table.sink->ReadRows(*this, table.name, rows);
  }

 public:
  const MasterParser::Limits& Limits() const { return limits_; }
  bool HasError() const { return !error_.empty(); }

  // Where a float field's value needs its own text to be rounded once: a double halfway between two
  // floats, and an integer zero that may have been written "-0" (simdjson reads it as the integer 0).
  [[gnu::always_inline]] bool NeedsNumberText(const MasterValue& v) {
    if (v.kind == MasterValue::Kind::FLOAT) return MasterIsFloatMidpoint(v.d);
    return v.kind == MasterValue::Kind::INT && v.i == 0 && MayHoldMinusZero();
  }

  // The text of the number last read by Scalar.
  std::string_view LastNumberText() { return NumberText(numbers_ - 1); }

  // A plain value into v; false with no error set when the value is an object or an array.
  bool Scalar(dom::element value, MasterValue& v) {
    switch (value.type()) {
      case dom::element_type::OBJECT:
      case dom::element_type::ARRAY:
        return false;
      case dom::element_type::NULL_VALUE:
        v.kind = MasterValue::Kind::NUL;
        return true;
      case dom::element_type::BOOL:
        v.kind = MasterValue::Kind::BOOLEAN;
        return true;
      case dom::element_type::STRING: {
        const std::string_view text = value.get_string().value_unsafe();
        if (text.size() > limits_.max_string)
          return Fail("a text is longer than " + std::to_string(limits_.max_string));
        v.kind = MasterValue::Kind::STRING;
        v.s = text;
        return true;
      }
      case dom::element_type::INT64:
        if (numbers_++ == next_big_) return BigInteger(v);
        v.kind = MasterValue::Kind::INT;
        v.i = value.get_int64().value_unsafe();
        return true;
      case dom::element_type::UINT64:
        ++numbers_;
        v.kind = MasterValue::Kind::UINT;
        v.u = value.get_uint64().value_unsafe();
        return true;
      case dom::element_type::DOUBLE:
        ++numbers_;
        v.kind = MasterValue::Kind::FLOAT;
        v.d = value.get_double().value_unsafe();
        return true;
    }
    return Fail("JSON error: unknown value");
  }

  // A value of no interest: its texts are still bounded.
  bool Walk(dom::element value) {
    switch (value.type()) {
      case dom::element_type::OBJECT: {
        const dom::object object = value.get_object().value_unsafe();
        for (const dom::key_value_pair member : object) {
          if (!Walk(member.value)) return false;
        }
        return true;
      }
      case dom::element_type::ARRAY: {
        const dom::array array = value.get_array().value_unsafe();
        for (const dom::element item : array) {
          if (!Walk(item)) return false;
        }
        return true;
      }
      default: {
        MasterValue ignored;
        return Scalar(value, ignored);
      }
    }
  }

 private:
  // Number texts, found again in the text when a value needs one: the numbers outside strings, in
  // the order the tape holds them (the order they are read in).
  static bool IsNumberByte(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
  }

  // The number token at or after `at` (a position outside any string); empty at the end of the text.
  static std::string_view NextNumber(std::string_view text, size_t& at) {
    const size_t n = text.size();
    while (at < n) {
      const char c = text[at];
      if (c == '"') {
        for (++at; at < n; ++at) {
          if (text[at] == '\\') {
            ++at;
          } else if (text[at] == '"') {
            break;
          }
        }
        ++at;
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        const size_t start = at;
        while (at < n && IsNumberByte(text[at])) ++at;
        return text.substr(start, at - start);
      } else {
        ++at;
      }
    }
    return {};
  }

  // Numbers are asked for in order, so the search goes on from the last one found.
  std::string_view NumberText(size_t index) {
    if (index < scanned_) {
      scan_at_ = 0;
      scanned_ = 0;
    }
    for (;;) {
      const std::string_view token = NextNumber(text_, scan_at_);
      if (token.empty()) return {};
      if (scanned_++ == index) return token;
    }
  }

  // "-0" as a whole integer token appears in the text (it may lie inside a string: then it only costs
  // a search). Searched once, at the first integer zero of a float field.
  bool MayHoldMinusZero() {
    if (minus_zero_ == Tri::UNKNOWN) {
      minus_zero_ = Tri::NO;
      for (size_t at = text_.find("-0"); at != std::string_view::npos; at = text_.find("-0", at + 1)) {
        if (at + 2 >= text_.size() || !IsNumberByte(text_[at + 2])) {
          minus_zero_ = Tri::YES;
          break;
        }
      }
    }
    return minus_zero_ == Tri::YES;
  }

  // An integer token beyond 64 bits (simdjson refuses the whole text for it).
  static bool IsBigInteger(std::string_view token) {
    const bool negative = token[0] == '-';
    const std::string_view digits = token.substr(negative ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
    if (digits.size() > 1 && digits[0] == '0') return false;  // not a JSON number: left to simdjson
    uint64_t magnitude = 0;
    const auto [at, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec == std::errc::result_out_of_range) return true;
    return negative && magnitude > uint64_t{1} << 63;
  }

  // A copy of the text with every integer beyond 64 bits written as a 0 of the same width, which
  // Scalar hands on as the original text; false when the text holds none (the number error is
  // another). Such a number is rare: the copy is made only then.
  bool NarrowBigIntegers(simdjson::padded_string& narrowed) {
    size_t at = 0;
    size_t index = 0;
    for (std::string_view token = NextNumber(text_, at); !token.empty();
         token = NextNumber(text_, at), ++index) {
      if (!IsBigInteger(token)) continue;
      if (big_.empty()) narrowed = simdjson::padded_string(text_.data(), text_.size());
      const size_t start = static_cast<size_t>(token.data() - text_.data());
      char* p = narrowed.data() + start;
      p[0] = '0';
      std::memset(p + 1, ' ', token.size() - 1);
      big_.push_back({index, token});
    }
    if (big_.empty()) return false;
    next_big_ = big_[0].index;
    return true;
  }

  bool BigInteger(MasterValue& v) {
    v.kind = MasterValue::Kind::BIG_INTEGER;
    v.number = big_[big_at_].text;
    ++big_at_;
    next_big_ = big_at_ < big_.size() ? big_[big_at_].index : kNoNumber;
    return true;
  }

  struct BigNumber {
    size_t index;
    std::string_view text;
  };
  static constexpr size_t kNoNumber = ~size_t{0};

  std::span<const Table> tables_;
  const MasterParser::Limits& limits_;
  std::string& error_;
  std::string_view text_;
  size_t numbers_ = 0;  // numbers read so far, in document order
  size_t scan_at_ = 0;  // where NumberText goes on searching
  size_t scanned_ = 0;  // numbers passed by that search
  enum class Tri : uint8_t { UNKNOWN, NO, YES };
  Tri minus_zero_ = Tri::UNKNOWN;
  std::vector<BigNumber> big_;  // the integers beyond 64 bits, by their index among the numbers
  size_t big_at_ = 0;
  size_t next_big_ = kNoNumber;  // the index of the next of them
};

template <class Row>
bool Sink<Row>::Set(Reader& reader, Row& row, const MasterField<Row>& field, MasterValue& v) const {
  using Type = typename MasterField<Row>::Type;
  switch (field.type) {
    case Type::INT:
      return MasterAssign(row.*field.int_member, v);
    case Type::FLOAT:
      if (reader.NeedsNumberText(v)) v.number = reader.LastNumberText();
      return MasterAssign(row.*field.float_member, v);
    case Type::TEXT:
      return MasterAssign(row.*field.text_member, v);
    case Type::POOLED_TEXT:
      return pool_ != nullptr && MasterAssign(row.*field.pooled_member, v, *pool_);
    case Type::ENUM:
      break;
  }
  return field.set(row, v);
}

template <class Row>
bool Sink<Row>::ReadRows(Reader& reader, std::string_view table, dom::array rows) {
  const size_t max_rows = reader.Limits().max_rows;
  for (const dom::element value : rows) {
    dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
      return reader.Fail("a row of " + std::string(table) + " is not an object");
    }
    if (rows_.size() >= max_rows) {
      return reader.Fail(std::string(table) + " has more than " + std::to_string(max_rows) + " rows");
    }
    Row& row = rows_.emplace_back();
    size_t hint = 0;
    for (const dom::key_value_pair member : object) {
      const int index = Find(member.key, hint);
      if (index < 0) {
        if (!reader.Walk(member.value)) return false;
        continue;
      }
      MasterValue v;
      if (!reader.Scalar(member.value, v)) {
        if (reader.HasError()) return false;
        return reader.Fail(std::string(table) + "." + std::string(keys_[static_cast<size_t>(index)]) +
                           " is not a plain value");
      }
      if (!Set(reader, row, fields_[static_cast<size_t>(index)], v)) {
        return reader.Fail(std::string(table) + "." + std::string(keys_[static_cast<size_t>(index)]) +
                           " has a value of the wrong type or range");
      }
    }
  }
  return true;
}

}  // namespace

bool MasterIsSmallFloatMidpoint(double d) {
  // Below the floats' normal range they are spaced 2^-149 apart: halfway is an odd multiple of 2^-150.
  const double scaled = std::ldexp(std::fabs(d), 150);  // exact, below 2^24
  double whole = 0.0;
  if (std::modf(scaled, &whole) != 0.0) return false;
  return (static_cast<uint64_t>(whole) & 1) == 1;
}

bool MasterFloatFromText(std::string_view text, float& out) {
  const char* const end = text.data() + text.size();
  float f = 0.0f;
  const auto [at, ec] = std::from_chars(text.data(), end, f);
  if (at != end) return false;
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small: only a negative exponent makes a JSON number small.
    const size_t e = text.find_first_of("eE");
    if (e == std::string_view::npos || e + 1 >= text.size() || text[e + 1] != '-') return false;
    double d = 0.0;
    const auto [at2, ec2] = std::from_chars(text.data(), end, d);
    if (ec2 == std::errc{} && !(std::fabs(d) < 1.0)) return false;
    f = text[0] == '-' ? -0.0f : 0.0f;
  } else if (ec != std::errc{}) {
    return false;
  }
  out = f;
  return true;
}

bool MasterParser::Parse(std::string_view json, MasterData::MasterDatas& out, std::string& error) {
  return Parse(json, out, error, Limits{});
}

bool MasterParser::Parse(std::string_view json, MasterData::MasterDatas& out, std::string& error,
                         const Limits& limits) {
  return ParsePadded(json, json.size(), out, error, limits);
}

bool MasterParser::ParsePadded(std::string_view json, size_t capacity, MasterData::MasterDatas& out,
                               std::string& error) {
  return ParsePadded(json, capacity, out, error, Limits{});
}

bool MasterParser::ParsePadded(std::string_view json, size_t capacity, MasterData::MasterDatas& out,
                               std::string& error, const Limits& limits) {
  error.clear();
  out = MasterData::MasterDatas{};
  Sink chara(out.Chara, MasterChara::Fields());
  Sink constants(out.Constants, MasterConstants::Fields());
  Sink constants_float(out.ConstantsFloat, MasterConstantsFloat::Fields());
  Sink atlas_list_bg(out.AtlasListBg, MasterAtlasListBg::Fields());
  Sink text_system(out.TextSystem, MasterTextSystem::Fields(), &out.TextPool);
  Sink power_up_places(out.PowerUpPlaces, MasterPowerUpPlaces::Fields());
  Sink skill(out.Skill, MasterSkill::Fields());
  Sink chara_kind(out.CharaKind, MasterCharaKind::Fields());
  Sink stage_detail(out.StageDetail, MasterStageDetail::Fields());
  Sink stages(out.Stages, MasterStages::Fields());
  Sink tutorial_item(out.TutorialItem, MasterTutorialItem::Fields());
  Sink enemy(out.Enemy, MasterEnemy::Fields());
  Sink skill_level_up_rate(out.SkillLevelUpRate, MasterSkillLevelUpRate::Fields());
  Sink titles(out.Titles, MasterTitles::Fields());
  Sink quests(out.Quests, MasterQuests::Fields());
  Sink quest_reward_sets(out.QuestRewardSets, MasterQuestRewardSets::Fields());
  Sink quest_rewards(out.QuestRewards, MasterQuestRewards::Fields());
  Sink item_types(out.ItemTypes, MasterItemTypes::Fields());
  Sink gachas(out.Gachas, MasterGachas::Fields());
  const std::array<Table, 19> tables = {{
      {"Chara", &chara},
      {"Constants", &constants},
      {"ConstantsFloat", &constants_float},
      {"AtlasListBg", &atlas_list_bg},
      {"TextSystem", &text_system},
      {"PowerUpPlaces", &power_up_places},
      {"Skill", &skill},
      {"CharaKind", &chara_kind},
      {"StageDetail", &stage_detail},
      {"Stages", &stages},
      {"TutorialItem", &tutorial_item},
      {"Enemy", &enemy},
      {"SkillLevelUpRate", &skill_level_up_rate},
      {"Titles", &titles},
      {"Quests", &quests},
      {"QuestRewardSets", &quest_reward_sets},
      {"QuestRewards", &quest_rewards},
      {"ItemTypes", &item_types},
      {"Gachas", &gachas},
  }};

  bool ok = false;
  try {
    Reader reader(tables, limits, error);
    ok = reader.Read(json, capacity);
  } catch (const std::exception& e) {  // allocation failure: the text is refused, nothing escapes
    if (error.empty()) error = std::string("master text: ") + e.what();
    ok = false;
  }
  if (!ok) {
    if (error.empty()) error = "the text is not a master file";
    out = MasterData::MasterDatas{};
  }
  return ok;
}

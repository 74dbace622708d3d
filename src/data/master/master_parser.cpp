#include "data/master/master_parser.h"

#include <algorithm>
#include <array>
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
  bool Set(Row& row, const MasterField<Row>& field, const MasterValue& v) const {
    using Type = typename MasterField<Row>::Type;
    switch (field.type) {
      case Type::INT:
        return MasterAssign(row.*field.int_member, v);
      case Type::FLOAT:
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
    dom::parser parser;
    if (Check(parser.allocate(text.size(), static_cast<size_t>(limits_.max_depth)))) return false;
    const bool padded = capacity >= text.size() + simdjson::SIMDJSON_PADDING;
    dom::element doc;
    if (Check(parser.parse(text.data(), text.size(), !padded).get(doc))) return false;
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
        v.kind = MasterValue::Kind::INT;
        v.i = value.get_int64().value_unsafe();
        return true;
      case dom::element_type::UINT64:
        v.kind = MasterValue::Kind::UINT;
        v.u = value.get_uint64().value_unsafe();
        return true;
      case dom::element_type::DOUBLE:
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

  std::span<const Table> tables_;
  const MasterParser::Limits& limits_;
  std::string& error_;
};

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
      if (!Set(row, fields_[static_cast<size_t>(index)], v)) {
        return reader.Fail(std::string(table) + "." + std::string(keys_[static_cast<size_t>(index)]) +
                           " has a value of the wrong type or range");
      }
    }
  }
  return true;
}

}  // namespace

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

#include "data/master/master_parser.h"

#include <array>
#include <exception>
#include <span>
#include <vector>

#include <simdjson.h>

#include "data/master/master_field.h"

namespace {

// The rows of one array, filled field by field as the parser reads them.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void Clear() = 0;
  virtual size_t Size() const = 0;
  virtual void AddRow() = 0;
  // The field's index, or -1 when the row has no field of that key.
  virtual int Find(std::string_view key) = 0;
  virtual bool Set(int field, const MasterValue& value) = 0;
  virtual std::string_view Key(int field) const = 0;
};

template <class Row>
class Sink final : public RowSink {
 public:
  Sink(std::vector<Row>& rows, std::span<const MasterField<Row>> fields) : rows_(rows), fields_(fields) {
    keys_.reserve(fields.size());
    for (const auto& f : fields) keys_.emplace_back(f.key);
  }
  void Clear() override { rows_.clear(); }
  size_t Size() const override { return rows_.size(); }
  void AddRow() override {
    rows_.emplace_back();
    hint_ = 0;
  }
  int Find(std::string_view key) override {
    // Rows usually list their keys in declaration order, so the field after the last one found is
    // tried first.
    const size_t n = keys_.size();
    for (size_t k = 0; k < n; ++k) {
      const size_t i = (hint_ + k) % n;
      if (keys_[i] == key) {
        hint_ = i + 1;
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  bool Set(int field, const MasterValue& value) override {
    return fields_[static_cast<size_t>(field)].set(rows_.back(), value);
  }
  std::string_view Key(int field) const override { return keys_[static_cast<size_t>(field)]; }

 private:
  std::vector<Row>& rows_;
  std::span<const MasterField<Row>> fields_;
  std::vector<std::string_view> keys_;
  size_t hint_ = 0;
};

struct Table {
  std::string_view name;
  RowSink* sink;
};

namespace od = simdjson::ondemand;

// One pass of simdjson's on-demand reader straight into the rows. Values of unknown keys are walked
// whole rather than skipped, so they are held to the same grammar, depth and length bounds as the rest.
class Reader {
 public:
  Reader(std::span<const Table> tables, const MasterParser::Limits& limits, std::string& error)
      : tables_(tables), limits_(limits), error_(error) {}

  bool Read(const simdjson::padded_string& text) {
    od::document doc;
    if (Check(parser_.iterate(text).get(doc))) return false;
    od::json_type type;
    if (Check(doc.type().get(type))) return false;
    if (type != od::json_type::object) return Fail("the text is not an object");
    od::object root;
    if (Check(doc.get_object().get(root))) return false;
    if (!Enter(1)) return false;
    for (auto member : root) {
      od::field field;
      if (Check(std::move(member).get(field))) return false;
      std::string_view key;
      if (Check(field.unescaped_key().get(key))) return false;
      const Table* table = Find(key);
      if (table == nullptr) {
        if (!Walk(field.value(), 2)) return false;
      } else if (!ReadTable(*table, field.value())) {
        return false;
      }
    }
    // Past the root object only the end of the text may follow.
    const char* after = nullptr;
    if (doc.current_location().get(after) != simdjson::OUT_OF_BOUNDS) {
      return Fail("JSON error: content after the end of the object");
    }
    return true;
  }

 private:
  bool Fail(std::string text) {
    if (error_.empty()) error_ = std::move(text);
    return false;
  }
  // True (and the error set) when e is an error.
  bool Check(simdjson::error_code e) {
    if (e == simdjson::SUCCESS) return false;
    Fail(std::string("JSON error: ") + simdjson::error_message(e));
    return true;
  }
  bool Enter(int depth) {
    if (depth > limits_.max_depth) return Fail("nested deeper than " + std::to_string(limits_.max_depth));
    return true;
  }

  const Table* Find(std::string_view key) const {
    for (const Table& t : tables_) {
      if (t.name == key) return &t;
    }
    return nullptr;
  }

  bool ReadTable(const Table& table, od::value value) {
    od::json_type type;
    if (Check(value.type().get(type))) return false;
    if (type == od::json_type::null) {
      bool is_null = false;
      if (Check(value.is_null().get(is_null))) return false;
      table.sink->Clear();  // null: no rows
      return true;
    }
    if (type != od::json_type::array) return Fail(std::string(table.name) + " is not an array");
    if (!Enter(2)) return false;
    od::array rows;
    if (Check(value.get_array().get(rows))) return false;
    table.sink->Clear();  // a table given twice keeps its last array
    for (auto element : rows) {
      od::value row;
      if (Check(std::move(element).get(row))) return false;
      if (!ReadRow(table, row)) return false;
    }
    return true;
  }

  bool ReadRow(const Table& table, od::value value) {
    od::json_type type;
    if (Check(value.type().get(type))) return false;
    if (type != od::json_type::object) return Fail("a row of " + std::string(table.name) + " is not an object");
    if (!Enter(3)) return false;
    if (table.sink->Size() >= limits_.max_rows) {
      return Fail(std::string(table.name) + " has more than " + std::to_string(limits_.max_rows) + " rows");
    }
    od::object row;
    if (Check(value.get_object().get(row))) return false;
    table.sink->AddRow();
    for (auto member : row) {
      od::field field;
      if (Check(std::move(member).get(field))) return false;
      std::string_view key;
      if (Check(field.unescaped_key().get(key))) return false;
      const int index = table.sink->Find(key);
      if (index < 0) {
        if (!Walk(field.value(), 4)) return false;
        continue;
      }
      MasterValue v;
      if (!Scalar(field.value(), v)) {
        if (!error_.empty()) return false;
        return Fail(FieldName(table, index) + " is not a plain value");
      }
      if (!table.sink->Set(index, v)) return Fail(FieldName(table, index) + " has a value of the wrong type or range");
    }
    return true;
  }

  static std::string FieldName(const Table& table, int index) {
    return std::string(table.name) + "." + std::string(table.sink->Key(index));
  }

  // A plain value into v; false with no error set when the value is an object or an array.
  bool Scalar(od::value value, MasterValue& v) {
    od::json_type type;
    if (Check(value.type().get(type))) return false;
    switch (type) {
      case od::json_type::object:
      case od::json_type::array:
        return false;
      case od::json_type::null: {
        bool is_null = false;
        if (Check(value.is_null().get(is_null))) return false;
        if (!is_null) return Fail("JSON error: not a literal");
        v.kind = MasterValue::Kind::NUL;
        return true;
      }
      case od::json_type::boolean: {
        bool b = false;
        if (Check(value.get_bool().get(b))) return false;
        v.kind = MasterValue::Kind::BOOLEAN;
        return true;
      }
      case od::json_type::string: {
        std::string_view text;
        if (Check(value.get_string().get(text))) return false;
        if (text.size() > limits_.max_string)
          return Fail("a text is longer than " + std::to_string(limits_.max_string));
        v.kind = MasterValue::Kind::STRING;
        v.s = text;
        return true;
      }
      case od::json_type::number: {
        od::number n;
        if (Check(value.get_number().get(n))) return false;
        switch (n.get_number_type()) {
          case od::number_type::signed_integer:
            v.kind = MasterValue::Kind::INT;
            v.i = n.get_int64();
            break;
          case od::number_type::unsigned_integer:
            v.kind = MasterValue::Kind::UINT;
            v.u = n.get_uint64();
            break;
          default:
            v.kind = MasterValue::Kind::FLOAT;
            v.d = n.get_double();
            break;
        }
        return true;
      }
    }
    return Fail("JSON error: unknown value");
  }

  // Reads a value of no interest through, checking it as strictly as the rest.
  bool Walk(od::value value, int depth) {
    od::json_type type;
    if (Check(value.type().get(type))) return false;
    if (type == od::json_type::object) {
      if (!Enter(depth)) return false;
      od::object object;
      if (Check(value.get_object().get(object))) return false;
      for (auto member : object) {
        od::field field;
        if (Check(std::move(member).get(field))) return false;
        std::string_view key;
        if (Check(field.unescaped_key().get(key))) return false;
        if (!Walk(field.value(), depth + 1)) return false;
      }
      return true;
    }
    if (type == od::json_type::array) {
      if (!Enter(depth)) return false;
      od::array array;
      if (Check(value.get_array().get(array))) return false;
      for (auto element : array) {
        od::value item;
        if (Check(std::move(element).get(item))) return false;
        if (!Walk(item, depth + 1)) return false;
      }
      return true;
    }
    MasterValue ignored;
    return Scalar(value, ignored);
  }

  std::span<const Table> tables_;
  const MasterParser::Limits& limits_;
  std::string& error_;
  od::parser parser_;
};

}  // namespace

bool MasterParser::Parse(std::string_view json, MasterData::MasterDatas& out, std::string& error) {
  return Parse(json, out, error, Limits{});
}

bool MasterParser::Parse(std::string_view json, MasterData::MasterDatas& out, std::string& error,
                         const Limits& limits) {
  error.clear();
  out = MasterData::MasterDatas{};
  Sink chara(out.Chara, MasterChara::Fields());
  Sink constants(out.Constants, MasterConstants::Fields());
  Sink constants_float(out.ConstantsFloat, MasterConstantsFloat::Fields());
  Sink atlas_list_bg(out.AtlasListBg, MasterAtlasListBg::Fields());
  Sink text_system(out.TextSystem, MasterTextSystem::Fields());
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
    // The reader needs its padding after the text; one copy costs far less than the parse.
    const simdjson::padded_string text(json);
    Reader reader(tables, limits, error);
    ok = reader.Read(text);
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

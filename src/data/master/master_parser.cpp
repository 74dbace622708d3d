#include "data/master/master_parser.h"

#include <array>
#include <exception>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/master/master_field.h"

namespace {

using Json = nlohmann::json;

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

class Handler {
 public:
  Handler(std::span<const Table> tables, const MasterParser::Limits& limits, std::string& error)
      : tables_(tables), limits_(limits), error_(error) {}

  bool Finished() const { return where_ == Where::DONE; }

  // SAX interface of nlohmann::json.
  bool null() { return Scalar(MasterValue{}); }
  bool boolean(bool) {
    MasterValue v;
    v.kind = MasterValue::Kind::BOOLEAN;
    return Scalar(v);
  }
  bool number_integer(Json::number_integer_t x) {
    MasterValue v;
    v.kind = MasterValue::Kind::INT;
    v.i = x;
    return Scalar(v);
  }
  bool number_unsigned(Json::number_unsigned_t x) {
    MasterValue v;
    v.kind = MasterValue::Kind::UINT;
    v.u = x;
    return Scalar(v);
  }
  bool number_float(Json::number_float_t x, const Json::string_t&) {
    MasterValue v;
    v.kind = MasterValue::Kind::FLOAT;
    v.d = x;
    return Scalar(v);
  }
  bool string(Json::string_t& s) {
    if (s.size() > limits_.max_string)
      return Fail("a text is longer than " + std::to_string(limits_.max_string));
    MasterValue v;
    v.kind = MasterValue::Kind::STRING;
    v.s = &s;
    return Scalar(v);
  }
  bool binary(Json::binary_t&) { return Fail("binary value"); }

  bool start_object(size_t) {
    if (!Enter()) return false;
    if (skip_ > 0) return ++skip_, true;
    switch (where_) {
      case Where::TOP:
        where_ = Where::ROOT;
        return true;
      case Where::ROOT_VALUE:
        if (table_ != nullptr) return Fail(std::string(table_->name) + " is not an array");
        return Skip(Where::ROOT);
      case Where::TABLE:
        if (table_->sink->Size() >= limits_.max_rows) {
          return Fail(std::string(table_->name) + " has more than " + std::to_string(limits_.max_rows) +
                      " rows");
        }
        table_->sink->AddRow();
        where_ = Where::ROW;
        return true;
      case Where::ROW_VALUE:
        if (field_ >= 0) return Fail(FieldName() + " is not a plain value");
        return Skip(Where::ROW);
      default:
        return Fail("unexpected object");
    }
  }

  bool start_array(size_t) {
    if (!Enter()) return false;
    if (skip_ > 0) return ++skip_, true;
    switch (where_) {
      case Where::TOP:
        return Fail("the text is not an object");
      case Where::ROOT_VALUE:
        if (table_ == nullptr) return Skip(Where::ROOT);
        table_->sink->Clear();  // a table given twice keeps its last array
        where_ = Where::TABLE;
        return true;
      case Where::TABLE:
        return Fail("a row of " + std::string(table_->name) + " is not an object");
      case Where::ROW_VALUE:
        if (field_ >= 0) return Fail(FieldName() + " is not a plain value");
        return Skip(Where::ROW);
      default:
        return Fail("unexpected array");
    }
  }

  bool end_object() {
    --depth_;
    if (skip_ > 0) return Unskip();
    if (where_ == Where::ROW) {
      where_ = Where::TABLE;
      return true;
    }
    if (where_ == Where::ROOT) {
      where_ = Where::DONE;
      return true;
    }
    return Fail("unexpected end of object");
  }

  bool end_array() {
    --depth_;
    if (skip_ > 0) return Unskip();
    if (where_ == Where::TABLE) {
      where_ = Where::ROOT;
      table_ = nullptr;
      return true;
    }
    return Fail("unexpected end of array");
  }

  bool key(Json::string_t& k) {
    if (skip_ > 0) return true;
    if (where_ == Where::ROOT) {
      table_ = nullptr;
      for (const Table& t : tables_) {
        if (t.name == k) {
          table_ = &t;
          break;
        }
      }
      where_ = Where::ROOT_VALUE;
      return true;
    }
    if (where_ == Where::ROW) {
      field_ = table_->sink->Find(k);
      where_ = Where::ROW_VALUE;
      return true;
    }
    return Fail("unexpected key");
  }

  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    return Fail("JSON error at byte " + std::to_string(position) + ": " + ex.what());
  }

 private:
  enum class Where { TOP, ROOT, ROOT_VALUE, TABLE, ROW, ROW_VALUE, DONE };

  bool Fail(std::string text) {
    if (error_.empty()) error_ = std::move(text);
    return false;
  }

  bool Enter() {
    if (++depth_ > limits_.max_depth) return Fail("nested deeper than " + std::to_string(limits_.max_depth));
    return true;
  }

  // Skips the value just opened (an unknown key's object or array), then goes back to `resume`.
  bool Skip(Where resume) {
    skip_ = 1;
    resume_ = resume;
    return true;
  }
  bool Unskip() {
    if (--skip_ == 0) where_ = resume_;
    return true;
  }

  std::string FieldName() const {
    return std::string(table_->name) + "." + std::string(table_->sink->Key(field_));
  }

  bool Scalar(const MasterValue& v) {
    if (skip_ > 0) return true;
    switch (where_) {
      case Where::ROOT_VALUE:
        where_ = Where::ROOT;
        if (table_ == nullptr) return true;
        if (v.kind != MasterValue::Kind::NUL) return Fail(std::string(table_->name) + " is not an array");
        table_->sink->Clear();  // null: no rows
        table_ = nullptr;
        return true;
      case Where::ROW_VALUE:
        where_ = Where::ROW;
        if (field_ < 0) return true;
        if (!table_->sink->Set(field_, v))
          return Fail(FieldName() + " has a value of the wrong type or range");
        return true;
      case Where::TABLE:
        return Fail("a row of " + std::string(table_->name) + " is not an object");
      default:
        return Fail("the text is not an object");
    }
  }

  std::span<const Table> tables_;
  const MasterParser::Limits& limits_;
  std::string& error_;
  Where where_ = Where::TOP;
  Where resume_ = Where::ROOT;
  const Table* table_ = nullptr;  // the array being read (ROOT_VALUE: the key's table, if known)
  int field_ = -1;                // the row field of the last key, -1 when unknown
  int depth_ = 0;
  int skip_ = 0;  // nesting inside a skipped value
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

  Handler handler(tables, limits, error);
  bool ok = false;
  try {
    ok = Json::sax_parse(json.begin(), json.end(), &handler, nlohmann::json::input_format_t::json, true);
  } catch (const std::exception& e) {
    if (error.empty()) error = std::string("master text: ") + e.what();
    ok = false;
  }
  if (ok && !handler.Finished()) {
    ok = false;
    if (error.empty()) error = "the text ends early";
  }
  if (!ok) {
    if (error.empty()) error = "the text is not a master file";
    out = MasterData::MasterDatas{};
  }
  return ok;
}

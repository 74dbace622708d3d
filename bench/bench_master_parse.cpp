// Master data: the whole work from the downloaded file to ready tables (descramble, gunzip, parse into
// rows, build the tables) beside the fastest inflater and parser on this machine, each used as fast as it
// goes: libdeflate's whole-buffer gunzip into a buffer of the known size and simdjson's DOM parse, with
// the decompressor, the parser and the buffers made once and used again (the peer still unscrambles
// its copy of the file, as any reader of the file must). The parse alone is also shown beside
// simdjson's parse of the text. Three sizes of file, made by the development content writer with more
// rows of fresh ids.
//
// Before timing, both sides must read the same file the same way at every size: the same text out of
// both gunzips, and every table of our ready data equal, row by row and field by field, to the arrays of
// simdjson's document. Times are the thread's CPU time (the machine is shared), median (min-max) of the
// interleaved repetitions.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <simdjson.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench_spread.h"
#include "data/asset/asset_secret_code.h"
#include "data/master/master_data.h"
#include "data/master/master_field.h"
#include "data/master/master_parser.h"
#include "tools/content/master_content.h"

namespace {

namespace dom = simdjson::dom;

// Row scales of the development content: about 175 KB, 700 KB and 2.8 MB of JSON text.
constexpr int kScales[] = {10, 40, 160};

struct Input {
  std::string text;
  std::vector<uint8_t> file;  // as downloaded: scrambled gzip
};

const Input& For(int scale) {
  static std::map<int, Input> inputs;
  auto it = inputs.find(scale);
  if (it == inputs.end()) {
    Input in;
    MasterContent::Options o;
    o.scale = scale;
    in.text = MasterContent::BuildJson(o);
    in.file = MasterContent::EncodeFile(in.text, false);
    it = inputs.emplace(scale, std::move(in)).first;
  }
  return it->second;
}

// The peer's gunzip: one call into a buffer of the size the gzip trailer gives, padded for simdjson.
class PeerInflater {
 public:
  PeerInflater() : d_(libdeflate_alloc_decompressor(), libdeflate_free_decompressor) {}

  // The text in `out` (its first `size` bytes, readable padding after them); false when not gzip.
  bool Gunzip(std::span<const uint8_t> gz, std::vector<char>& out, size_t& size) {
    if (gz.size() < 18 || !d_) return false;
    uint32_t isize = 0;
    std::memcpy(&isize, gz.data() + gz.size() - 4, 4);
    if (out.size() < isize + simdjson::SIMDJSON_PADDING) out.resize(isize + simdjson::SIMDJSON_PADDING);
    return libdeflate_gzip_decompress(d_.get(), gz.data(), gz.size(), out.data(), isize, &size) ==
               LIBDEFLATE_SUCCESS &&
           size == isize;
  }

 private:
  std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> d_;
};

void BM_OursWhole(benchmark::State& state) {
  const Input& in = For(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const bool ok = MasterData::InitFromFileNow(in.file, false, Platform::SystemLanguage::JAPANESE);
    if (!ok) return state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(ok);
  }
  state.counters["text KB"] = static_cast<double>(in.text.size()) / 1e3;
}

void BM_PeerWhole(benchmark::State& state) {
  const Input& in = For(static_cast<int>(state.range(0)));
  PeerInflater inflater;
  dom::parser parser;
  std::vector<uint8_t> bytes;
  std::vector<char> text;
  for (auto _ : state) {
    bytes = in.file;  // the copy of the download the reader works on
    Asset::SecretCode::Revert(std::span<uint8_t>(bytes));
    size_t n = 0;
    if (!inflater.Gunzip(bytes, text, n)) return state.SkipWithError("gunzip failed");
    dom::element doc;
    if (parser.parse(text.data(), n, false).get(doc)) return state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(doc);
  }
  state.counters["text KB"] = static_cast<double>(in.text.size()) / 1e3;
}

void BM_OursParse(benchmark::State& state) {
  const std::string& text = For(static_cast<int>(state.range(0))).text;
  for (auto _ : state) {
    MasterData::MasterDatas datas;
    std::string error;
    const bool ok = MasterParser::Parse(text, datas, error);
    if (!ok) return state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(datas.Chara.data());
  }
}

void BM_PeerParse(benchmark::State& state) {
  const std::string& in = For(static_cast<int>(state.range(0))).text;
  std::vector<char> padded(in.size() + simdjson::SIMDJSON_PADDING);
  std::memcpy(padded.data(), in.data(), in.size());
  dom::parser parser;
  for (auto _ : state) {
    dom::element doc;
    if (parser.parse(padded.data(), in.size(), false).get(doc)) return state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(doc);
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const int s : kScales) b->Arg(s);
  b->Unit(benchmark::kMillisecond);
  Bench::WithSpread(b);
}

BENCHMARK(BM_OursWhole)->Name("whole/ours")->Apply(Sizes);
BENCHMARK(BM_PeerWhole)->Name("whole/libdeflate+simdjson")->Apply(Sizes);
BENCHMARK(BM_OursParse)->Name("parse/ours")->Apply(Sizes);
BENCHMARK(BM_PeerParse)->Name("parse/simdjson")->Apply(Sizes);

// --- both sides give the same tables ---

// Every row of `rows` against the array `key` of the document, field by field through the table's own
// field list (a missing key or null is the zero value). `Enums` compares the enumeration fields, which
// the list sets through a function only: `parsed` is a row with just those fields set from the document.
template <class Row, class Enums>
bool SameTable(dom::element doc, const char* key, const std::vector<Row>& rows,
               std::span<const MasterField<Row>> fields, const std::string& pool, Enums same_enums,
               std::string& why) {
  using Type = typename MasterField<Row>::Type;
  dom::array array;
  if (doc[key].get_array().get(array)) return why = std::string(key) + ": no array in the document", false;
  if (array.size() != rows.size())
    return why = std::string(key) + ": " + std::to_string(rows.size()) + " rows, the document has " +
                 std::to_string(array.size()),
           false;
  size_t i = 0;
  for (dom::element e : array) {
    const Row& row = rows[i];
    Row parsed{};
    const auto fail = [&](const char* field) {
      why = std::string(key) + " row " + std::to_string(i) + " field " + field + " differs";
      return false;
    };
    for (const MasterField<Row>& f : fields) {
      dom::element v;
      const bool zero = e[f.key].get(v) != simdjson::SUCCESS || v.is_null();
      switch (f.type) {
        case Type::INT: {
          int64_t want = 0;
          if (!zero && v.get_int64().get(want)) return fail(f.key);
          if (row.*f.int_member != want) return fail(f.key);
          break;
        }
        case Type::FLOAT: {
          double want = 0;
          if (!zero && v.get_double().get(want)) return fail(f.key);
          if (row.*f.float_member != static_cast<float>(want)) return fail(f.key);
          break;
        }
        case Type::TEXT:
        case Type::POOLED_TEXT: {
          std::string_view want;
          if (!zero && v.get_string().get(want)) return fail(f.key);
          const std::string_view got =
              f.type == Type::TEXT
                  ? std::string_view(row.*f.text_member)
                  : std::string_view(pool).substr((row.*f.pooled_member).at, (row.*f.pooled_member).size);
          if (got != want) return fail(f.key);
          break;
        }
        case Type::ENUM: {
          int64_t n = 0;
          if (!zero && v.get_int64().get(n)) return fail(f.key);
          if (n < INT32_MIN || n > INT32_MAX) return fail(f.key);
          f.set(parsed, static_cast<int32_t>(n));
          break;
        }
      }
    }
    if (!same_enums(row, parsed)) return fail("(enumeration)");
    ++i;
  }
  return true;
}

bool SameTables(const MasterData::MasterDatas& d, dom::element doc, std::string& why) {
  const auto none = [](const auto&, const auto&) { return true; };
  const std::string& p = d.TextPool;
  return SameTable(doc, "Chara", d.Chara, MasterChara::Fields(), p, none, why) &&
         SameTable(doc, "Constants", d.Constants, MasterConstants::Fields(), p, none, why) &&
         SameTable(doc, "ConstantsFloat", d.ConstantsFloat, MasterConstantsFloat::Fields(), p, none, why) &&
         SameTable(doc, "AtlasListBg", d.AtlasListBg, MasterAtlasListBg::Fields(), p, none, why) &&
         SameTable(
             doc, "TextSystem", d.TextSystem, MasterTextSystem::Fields(), p,
             [](const MasterTextSystem::Items& a, const MasterTextSystem::Items& b) { return a.id == b.id; },
             why) &&
         SameTable(doc, "PowerUpPlaces", d.PowerUpPlaces, MasterPowerUpPlaces::Fields(), p, none, why) &&
         SameTable(doc, "Skill", d.Skill, MasterSkill::Fields(), p, none, why) &&
         SameTable(doc, "CharaKind", d.CharaKind, MasterCharaKind::Fields(), p, none, why) &&
         SameTable(doc, "StageDetail", d.StageDetail, MasterStageDetail::Fields(), p, none, why) &&
         SameTable(doc, "Stages", d.Stages, MasterStages::Fields(), p, none, why) &&
         SameTable(
             doc, "TutorialItem", d.TutorialItem, MasterTutorialItem::Fields(), p,
             [](const MasterTutorialItem::Items& a, const MasterTutorialItem::Items& b) {
               return a.item_type == b.item_type;
             },
             why) &&
         SameTable(doc, "Enemy", d.Enemy, MasterEnemy::Fields(), p, none, why) &&
         SameTable(doc, "SkillLevelUpRate", d.SkillLevelUpRate, MasterSkillLevelUpRate::Fields(), p, none,
                   why) &&
         SameTable(doc, "Titles", d.Titles, MasterTitles::Fields(), p, none, why) &&
         SameTable(doc, "Quests", d.Quests, MasterQuests::Fields(), p, none, why) &&
         SameTable(doc, "QuestRewardSets", d.QuestRewardSets, MasterQuestRewardSets::Fields(), p, none,
                   why) &&
         SameTable(doc, "QuestRewards", d.QuestRewards, MasterQuestRewards::Fields(), p, none, why) &&
         SameTable(doc, "ItemTypes", d.ItemTypes, MasterItemTypes::Fields(), p, none, why) &&
         SameTable(doc, "Gachas", d.Gachas, MasterGachas::Fields(), p, none, why);
}

size_t Rows(const MasterData::MasterDatas& d) {
  return d.Chara.size() + d.Constants.size() + d.ConstantsFloat.size() + d.AtlasListBg.size() +
         d.TextSystem.size() + d.PowerUpPlaces.size() + d.Skill.size() + d.CharaKind.size() +
         d.StageDetail.size() + d.Stages.size() + d.TutorialItem.size() + d.Enemy.size() +
         d.SkillLevelUpRate.size() + d.Titles.size() + d.Quests.size() + d.QuestRewardSets.size() +
         d.QuestRewards.size() + d.ItemTypes.size() + d.Gachas.size();
}

bool SameOutput(int scale) {
  const Input& in = For(scale);
  std::vector<uint8_t> bytes = in.file;
  Asset::SecretCode::Revert(std::span<uint8_t>(bytes));
  PeerInflater inflater;
  std::vector<char> text;
  size_t n = 0;
  if (!inflater.Gunzip(bytes, text, n) || std::string_view(text.data(), n) != in.text) {
    std::fprintf(stderr, "scale %d: libdeflate does not give the text back\n", scale);
    return false;
  }
  dom::parser parser;
  dom::element doc;
  if (parser.parse(text.data(), n, false).get(doc)) return false;
  // Our decode of the file (the whole work's first half) gives the document's tables, and the tables
  // build from it.
  MasterData::MasterDatas decoded;
  std::string error;
  std::vector<uint8_t> file = in.file;
  if (!MasterData::Decode(file, false, decoded, error) ||
      !MasterData::InitFromFileNow(in.file, false, Platform::SystemLanguage::JAPANESE)) {
    std::fprintf(stderr, "scale %d: our decode: %s%s\n", scale, error.c_str(),
                 MasterData::LastError().c_str());
    return false;
  }
  std::string why;
  if (!SameTables(decoded, doc, why)) {
    std::fprintf(stderr, "scale %d: our tables and the document differ: %s\n", scale, why.c_str());
    return false;
  }
  // The parse alone gives the same tables too.
  MasterData::MasterDatas alone;
  if (!MasterParser::Parse(in.text, alone, error) || !SameTables(alone, doc, why)) {
    std::fprintf(stderr, "scale %d: our parse alone: %s%s\n", scale, error.c_str(), why.c_str());
    return false;
  }
  std::printf("scale %3d: text %7zu bytes, file %6zu bytes, %6zu rows; tables checked equal\n", scale,
              in.text.size(), in.file.size(), Rows(alone));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  for (const int s : kScales) {
    if (!SameOutput(s)) {
      std::fprintf(stderr, "the two sides do not read the same file\n");
      return 1;
    }
  }
  Bench::Initialize(&argc, argv);
  const Bench::Figures r = Bench::RunFigures();
  std::printf("\nCPU ms, median (min-max) of %d interleaved repetitions, %s; simdjson builds on %s\n",
              r.Repetitions(), Bench::Load().c_str(), simdjson::get_active_implementation()->name().c_str());
  for (const int s : kScales) {
    const std::string a = "/" + std::to_string(s);
    const Bench::Figure ours = r.Get("whole/ours" + a, "cpu_time"),
                        peer = r.Get("whole/libdeflate+simdjson" + a, "cpu_time");
    const Bench::Figure ours_parse = r.Get("parse/ours" + a, "cpu_time"),
                        peer_parse = r.Get("parse/simdjson" + a, "cpu_time");
    std::printf(
        "text %5.0f KB: whole ours %s, libdeflate+simdjson %s, ratio %s (goal 1.5 or less); parse ours "
        "%s, simdjson %s, ratio %s\n",
        static_cast<double>(For(s).text.size()) / 1e3, ours.Show("%.3f").c_str(), peer.Show("%.3f").c_str(),
        Bench::RatioOf(ours, peer).c_str(), ours_parse.Show("%.3f").c_str(), peer_parse.Show("%.3f").c_str(),
        Bench::RatioOf(ours_parse, peer_parse).c_str());
  }
  MasterData::OnDestroy();
  return 0;
}

/*
 * Builds the placeholder pictures, layouts and master rows that the run needs in development.
 * AssetFiles passes tables of sprites through PlaceholderArt to get atlas bytes and tables of
 * timed boxes through Ae to get layout bytes, and returns both as records of group, id, file name
 * and bytes. AddMasterRows writes into the caller's JSON the rows that point at the same ids. The
 * two share no variables and can run in either order. What ties them is numbering: the element
 * order of kElements, the ids from SlimeAtlas and the order of the characters must agree in both.
 */
#include "tools/content/run_content.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/ids/resource_id.h"
#include "data/master/id_master.h"
#include "framework/ae/ae_model.h"
#include "framework/ae/ae_writer.h"
#include "tools/content/placeholder_art.h"
#include "tools/content/ui_content.h"

namespace RunContent {

namespace {

using Json = nlohmann::ordered_json;
using AF = LoaderContent::AssetFile;

// --- pictures ---

struct Sprite {
  std::string name;   // what the Ae layers and the game look up
  std::string label;  // what a person reads on it, above the name ("" : the name alone)
  // Colour without alpha; Atlas and CharaAtlas put 255 in front of it.
  std::array<uint8_t, 3> rgb;
};

// A framed, labelled box per sprite (frames of w x h), its edge repeated into the gutter.
std::vector<uint8_t> Atlas(const std::vector<Sprite>& sprites, int w, int h) {
  // The cells keep the order of the sprites, because some atlases are addressed by position:
  // floor_upper has to come out as sprite 0, floor_lane1 as 1 and floor_lane0 as 2.
  std::vector<PlaceholderArt::Cell> cells;
  for (const Sprite& s : sprites)
    cells.push_back({.name = s.name,
                     .argb = {255, s.rgb[0], s.rgb[1], s.rgb[2]},
                     .label = s.label,
                     .w = static_cast<float>(w),
                     .h = static_cast<float>(h),
                     .style = PlaceholderArt::Style::FRAMED});
  return PlaceholderArt::LabelledAtlas(cells);
}

// A runner's poses, drawn with its body type (the master row's type: 0 plain, 1 axe, 2 mirelle, 3
// nimba, the order of the development runners).
std::vector<uint8_t> CharaAtlas(const std::vector<Sprite>& sprites, int type) {
  std::vector<PlaceholderArt::Cell> cells;
  for (const Sprite& s : sprites)
    cells.push_back({.name = s.name,
                     .argb = {255, s.rgb[0], s.rgb[1], s.rgb[2]},
                     .label = s.label,
                     .w = 96,
                     .h = 96,
                     .look = {DrawnArt::Figure::CHARACTER, type + 4 * type}});
  return PlaceholderArt::LabelledAtlas(cells);
}

// --- layouts ---

struct Span {
  // Layer and picture are named apart because the two can differ: layer SlimeDie shows sprite
  // slime_die, while a stake's layers use one string for both.
  std::string name, sprite;
  // Relative to the layout's origin, given as a corner and a size, so {-200, -200, 400, 400} is
  // centred on it.
  UiContent::Box box;
  // Both ends belong to the span, so the next one starts at to + 1: Count3 holds frames 0 to 29
  // and Count2 begins at 30.
  int from, to;  // frames in which the layer shows
};

// Makes a layout with one still sprite layer per span. last is the number of the final frame, not
// a count, and should reach the largest to among the spans: the countdown passes 119 for its 120
// frames.
std::vector<uint8_t> Ae(const std::vector<Span>& layers, int last) {
  Qv::AeModel m = UiContent::NewModel(last);
  for (const Span& l : layers) {
    Qv::AeLayerDef d = Qv::AeMakeLayer(l.name, Qv::AeLayerKind::SPRITE, l.from, l.to, l.sprite);
    d.W = l.box.w;
    d.H = l.box.h;
    // One key at the span's first frame is enough, since the layer neither moves nor fades. The
    // box goes in as its corner followed by w, 0, 0, h, with no cross terms.
    d.frames.push_back(Qv::AeMake2d(l.from, 0xFFFFFFFFu, l.box.x, l.box.y, l.box.w, 0, 0, l.box.h));
    m.layers.push_back(std::move(d));
  }
  return Qv::AeWriter::Write(m);
}

// The bonus-coin pop-up on the HUD atlas: a "+" picture and the amount beside it, for 40 frames.
std::vector<uint8_t> PopAe() {
  // 39 is the last frame, so the 40 frames run from 0 to 39; both layers below cover that whole
  // range.
  Qv::AeModel m = UiContent::NewModel(39);
  Qv::AeLayerDef plus = Qv::AeMakeLayer("PopPlus", Qv::AeLayerKind::SPRITE, 0, 39, "PopPlus");
  plus.W = plus.H = 64;
  // The picture covers x -96 to -32 and y -32 to 32: level with the origin and to its left, which
  // leaves the right side to the amount.
  plus.frames.push_back(Qv::AeMake2d(0, 0xFFFFFFFFu, -96, -32, 64, 0, 0, 64));
  m.layers.push_back(std::move(plus));
  Qv::AeLayerDef text = Qv::AeMakeLayer("PopText", Qv::AeLayerKind::TEXT, 0, 39);
  text.W = 200;
  text.H = 56;
  text.align = 0;
  Qv::AeFrameData f;
  f.Frame = 0;
  f.Color = Qv::ColorEx(0xFFE060FFu);
  f.XX = 40;
  f.XY = 0;
  f.XZ = 1;
  f.XW = 1;
  f.YX = 0.5f;
  f.YY = 0.5f;
  text.frames.push_back(f);
  m.layers.push_back(std::move(text));
  return Qv::AeWriter::Write(m);
}

// The stake atlas in the sprite order of AtlasId::Kui.
std::vector<Sprite> KuiSprites() {
  // Position in this list is the sprite's index, so a name can be added or moved only together
  // with the enumeration. Fire, aqua and wind have four pictures in each size; metal and wood have
  // one, so KuiAe, which needs four, cannot serve them.
  const char* names[] = {"adcoin",         "adpower",           "arrow",
                         "coin",           "kui_aqua",          "kui_aqua_001",
                         "kui_aqua_002",   "kui_aqua_003",      "kui_aqua_half",
                         "kui_aqua_half_001", "kui_aqua_half_002", "kui_aqua_half_003",
                         "kui_fire",       "kui_fire_001",      "kui_fire_002",
                         "kui_fire_003",   "kui_fire_half",     "kui_fire_half_001",
                         "kui_fire_half_002", "kui_fire_half_003", "kui_metal",
                         "kui_metal_half", "kui_wind",          "kui_wind_001",
                         "kui_wind_002",   "kui_wind_003",      "kui_wind_half",
                         "kui_wind_half_001", "kui_wind_half_002", "kui_wind_half_003",
                         "kui_wood",       "kui_wood_half",     "power"};
  std::vector<Sprite> out;
  for (const char* n : names) {
    const std::string s = n;
    // Grey remains when no test matches, as for arrow. The tests run one after another and a later
    // match replaces an earlier one; a new name that contains two of the words takes the colour of
    // the lower test.
    std::array<uint8_t, 3> rgb{120, 120, 120};
    if (s.find("coin") != std::string::npos) rgb = {210, 170, 40};
    if (s.find("power") != std::string::npos) rgb = {90, 60, 170};
    if (s.find("aqua") != std::string::npos) rgb = {40, 110, 200};
    if (s.find("fire") != std::string::npos) rgb = {200, 60, 30};
    if (s.find("wind") != std::string::npos) rgb = {60, 170, 120};
    if (s.find("wood") != std::string::npos) rgb = {130, 90, 40};
    if (s.find("metal") != std::string::npos) rgb = {150, 150, 170};
    out.push_back({s, "", rgb});  // the name alone
  }
  return out;
}

// A stake animation: the element's four pictures in turn, centred on the stake's point.
std::vector<uint8_t> KuiAe(const std::string& base, bool half) {
  // Both boxes are 64 wide around x 0 and begin at y -128. The full stake ends at 128 and the half
  // one at 64, so the half stake loses its height at one end.
  const UiContent::Box box = half ? UiContent::Box{-32, -128, 64, 192} : UiContent::Box{-32, -128, 64, 256};
  std::vector<Span> layers;
  const char* suffix[] = {"", "_001", "_002", "_003"};
  // Eight frames per picture without gap or overlap: 0 to 7, 8 to 15, 16 to 23 and 24 to 31, which
  // is the last frame passed to Ae. base has to occur in KuiSprites with all four suffixes.
  for (int i = 0; i < 4; ++i) layers.push_back({base + suffix[i], base + suffix[i], box, i * 8, i * 8 + 7});
  return Ae(layers, 31);
}

// The sprite names are the same for all characters, so run0 or jump finds the same pose in
// whichever character's atlas is used. The character shows in the label alone, as in "SORA RUN0".
std::vector<Sprite> CharaSprites(const std::string& who, std::array<uint8_t, 3> rgb) {
  std::vector<Sprite> out;
  for (int i = 0; i < 6; ++i) out.push_back({"run" + std::to_string(i), who + " RUN" + std::to_string(i), rgb});
  out.push_back({"jump", who + " JUMP", rgb});
  out.push_back({"fall", who + " FALL", rgb});
  return out;
}

// The position here is the element number used throughout this file: it indexes the slime colours
// and the bases in SlimeAtlas, and becomes type in the Enemy rows. Moving an entry means moving
// its partners there.
constexpr const char* kElements[] = {"FIRE", "WIND", "AQUA", "WOOD", "METAL"};

// Gives the atlas id for an element in kElements order, 0 to 4. The bases are the Big ids written
// out as numbers, with Small at the next one: wind (1) gives 73 big and 74 small. A renumbering of
// Id::Atlas has to be carried over here by hand.
Id::Atlas SlimeAtlas(int element, bool big) {
  // Id order: Aqua, Fire, Metal, Wind, Wood, each Big then Small.
  static constexpr int kBase[] = {69, 73, 67, 75, 71};
  return static_cast<Id::Atlas>(kBase[element] + (big ? 0 : 1));
}

}  // namespace

// A file name alone does not identify a record: Countdown.bytes and StageClear.bytes each occur
// once as an atlas and once as a layout, so the group has to stay with the name.
std::vector<AF> AssetFiles() {
  // The records hold plain integers. One converter per enumeration makes it a compile error to
  // pass an Ae id where an Atlas id belongs.
  auto atlas = [](Id::Atlas id) { return static_cast<int32_t>(id); };
  auto ae = [](Id::Ae id) { return static_cast<int32_t>(id); };
  std::vector<AF> out;

  // Floors: sprite 2 the bottom lane, 1 the second, 0 the upper two.
  const std::pair<Id::Atlas, const char*> floors[] = {
      {Id::Atlas::Stage_kelmo, "Stage_kelmo"}, {Id::Atlas::Stage_mirelle, "Stage_mirelle"},
      {Id::Atlas::Stage_quasar3, "Stage_quasar3"}};
  for (const auto& [id, name] : floors) {
    // The three stages share sprite names, labels and colours; the id and the file name tell them
    // apart.
    out.push_back({Asset::Group::Atlas, atlas(id), std::string(name) + ".bytes",
                   Atlas({{"floor_upper", "FLOOR UP", {90, 90, 120}},
                          {"floor_lane1", "FLOOR L1", {80, 120, 90}},
                          {"floor_lane0", "FLOOR L0", {120, 100, 70}}},
                         64, 64)});
  }

  out.push_back({Asset::Group::Atlas, atlas(Id::Atlas::Kui), "Kui.bytes", Atlas(KuiSprites(), 64, 64)});
  const std::tuple<Id::Ae, const char*, bool> kuis[] = {
      {Id::Ae::kui_aqua, "kui_aqua", false},       {Id::Ae::kui_aqua_half, "kui_aqua_half", true},
      {Id::Ae::kui_fire, "kui_fire", false},       {Id::Ae::kui_fire_half, "kui_fire_half", true},
      {Id::Ae::kui_wind, "kui_wind", false},       {Id::Ae::kui_wind_half, "kui_wind_half", true},
  };
  // half has to agree with the name: it chooses the box, while the pictures follow from the name.
  for (const auto& [id, name, half] : kuis)
    out.push_back({Asset::Group::Ae, ae(id), std::string(name) + ".bytes", KuiAe(name, half)});

  const std::tuple<Id::Atlas, const char*, std::array<uint8_t, 3>> charas[] = {
      {Id::Atlas::Chara_10101, "SORA", {60, 120, 200}},
      {Id::Atlas::Chara_10201, "AXE", {200, 120, 60}},
      {Id::Atlas::Chara_10301, "MIRELLE", {190, 80, 160}},
      {Id::Atlas::Chara_10401, "NIMBA", {70, 170, 90}},
  };
  // The index doubles as the body type, so the order of charas must match the type written by
  // AddMasterRows: SORA 0, AXE 1, MIRELLE 2, NIMBA 3. The rows there reach these atlases as
  // Chara_10101 + type, which needs the four ids to be consecutive.
  for (size_t k = 0; k < std::size(charas); ++k) {
    const auto& [id, who, rgb] = charas[k];
    out.push_back({Asset::Group::Atlas, atlas(id), "Chara_" + std::to_string(atlas(id)) + ".bytes",
                   CharaAtlas(CharaSprites(who, rgb), static_cast<int>(k))});
  }

  // Countdown: 3, 2, 1, GO over 2 s; the clear banner for 1.5 s.
  out.push_back({Asset::Group::Atlas, atlas(Id::Atlas::Countdown), "Countdown.bytes",
                 Atlas({{"count3", "3", {200, 60, 60}},
                        {"count2", "2", {200, 140, 60}},
                        {"count1", "1", {60, 160, 60}},
                        {"countgo", "GO", {60, 90, 200}}},
                       64, 64)});
  const UiContent::Box count_box{-200, -200, 400, 400};
  // Four spans of 30 frames make 120 frames in 2 s, that is 60 frames a second. The spans meet
  // without overlap, so one picture shows at a time.
  out.push_back({Asset::Group::Ae, ae(Id::Ae::Countdown), "Countdown.bytes",
                 Ae({{"Count3", "count3", count_box, 0, 29},
                     {"Count2", "count2", count_box, 30, 59},
                     {"Count1", "count1", count_box, 60, 89},
                     {"CountGo", "countgo", count_box, 90, 119}},
                    119)});
  // 192 x 48 has the same 4 to 1 shape as the 1600 x 400 box of the layout below, so the banner is
  // enlarged without distortion.
  out.push_back({Asset::Group::Atlas, atlas(Id::Atlas::StageClear), "StageClear.bytes",
                 Atlas({{"stageclear", "STAGE CLEAR", {230, 190, 40}}}, 192, 48)});
  // Frames 0 to 89 are 90 frames, 1.5 s at the countdown's 60 frames a second.
  out.push_back({Asset::Group::Ae, ae(Id::Ae::StageClear), "StageClear.bytes",
                 Ae({{"StageClear", "stageclear", {-800, -200, 1600, 400}, 0, 89}}, 89)});

  // Slimes: one atlas per element and size, one layout per size (the atlas gives the element).
  for (int e = 0; e < 5; ++e) {
    for (bool big : {true, false}) {
      const std::string label = std::string(kElements[e]) + (big ? " BIG" : " SMALL");
      // Copied out of the table on purpose: the array is a temporary that ends with this
      // statement, so a reference to its row would dangle. The colours equal those KuiSprites
      // gives to the stakes of the same elements.
      const auto rgb = std::array<std::array<uint8_t, 3>, 5>{
          {{200, 60, 30}, {60, 170, 120}, {40, 110, 200}, {130, 90, 40}, {150, 150, 170}}}[static_cast<size_t>(e)];
      const Id::Atlas id = SlimeAtlas(e, big);
      // kElements order (fire, wind, water, wood, iron): the element's mark on the slime's head.
      std::vector<PlaceholderArt::Cell> cells;
      // The living and the dying picture sit in one atlas under fixed names, which lets the four
      // layouts below serve all five elements. The second look number steps by two per element,
      // the dying one being odd: fire gets 2 and 3, metal 10 and 11.
      for (int die = 0; die < 2; ++die)
        cells.push_back({.name = die == 0 ? "slime" : "slime_die",
                         .argb = {255, rgb[0], rgb[1], rgb[2]},
                         .label = label,
                         .w = 96,
                         .h = 64,
                         .look = {DrawnArt::Figure::SLIME, 2 * (e + 1) + die}});
      out.push_back({Asset::Group::Atlas, atlas(id), "Slime_" + std::to_string(atlas(id)) + ".bytes",
                     PlaceholderArt::LabelledAtlas(cells)});
    }
  }
  // Both boxes are centred on x 0 and start at y 0, so a slime stands on its point. The boxes in
  // the Enemy rows lie inside these: 160 x 112 in 192 x 128 for the big size, 112 x 84 in 128 x 96
  // for the small.
  const UiContent::Box big_box{-96, 0, 192, 128};
  const UiContent::Box small_box{-64, 0, 128, 96};
  out.push_back({Asset::Group::Ae, ae(Id::Ae::SlimeBig), "SlimeBig.bytes", Ae({{"Slime", "slime", big_box, 0, 29}}, 29)});
  out.push_back({Asset::Group::Ae, ae(Id::Ae::SlimeBig_Die), "SlimeBig_Die.bytes",
                 Ae({{"SlimeDie", "slime_die", big_box, 0, 29}}, 29)});
  out.push_back({Asset::Group::Ae, ae(Id::Ae::SlimeSmall), "SlimeSmall.bytes",
                 Ae({{"Slime", "slime", small_box, 0, 29}}, 29)});
  out.push_back({Asset::Group::Ae, ae(Id::Ae::SlimeSmall_Die), "SlimeSmall_Die.bytes",
                 Ae({{"SlimeDie", "slime_die", small_box, 0, 29}}, 29)});
  out.push_back({Asset::Group::Ae, ae(Id::Ae::Pop), "Pop.bytes", PopAe()});
  return out;
}

// Treats the tables in three ways. Chara, StageDetail and Stages are appended to, so a second call
// on the same root would double their rows; Enemy is emptied first; ConstantsFloat is updated by
// id. A missing table is created, since operator[] adds a null value and push_back turns that into
// an array.
void AddMasterRows(Json& root) {
  // Characters of every body type.
  const char* names[] = {"ソラ", "アクス", "ミレル", "ニンバ"};
  for (int i = 0; i < kCharaCount; ++i) {
    const int id = kCharaFirst + i;
    // The second runner, AXE, is the wide one: its box runs from -100 to 100, the others' from -50
    // to 50.
    const bool axe = i == 1;
    const float hw = axe ? 100.0f : 50.0f;
    // Each box is a corner and a size relative to the runner's point. item and box both span y
    // -128 to 128, kui is smaller at -40 to 40 by -100 to 100, and atk starts at the point and
    // reaches 220 to one side.
    root["Chara"].push_back(Json{{"name", "Runner" + std::to_string(id)},
                                 {"id", id},
                                 {"disp_name", names[i]},
                                 {"chara_kind", 1 + i},
                                 {"rarity", 1 + i},
                                 {"type", i},
                                 {"atlas", static_cast<int>(Id::Atlas::Chara_10101) + i},
                                 {"base_add_speed", 0.008},
                                 {"jump_min", 1.0},
                                 {"jump_max", 1.1944444},
                                 {"flight_min", 1.4},
                                 {"flight_max", 0.7},
                                 {"power_up_cost", 100},
                                 {"kui_x", -40.0},
                                 {"kui_y", -100.0},
                                 {"kui_w", 80.0},
                                 {"kui_h", 200.0},
                                 {"item_x", -64.0},
                                 {"item_y", -128.0},
                                 {"item_w", 128.0},
                                 {"item_h", 256.0},
                                 {"box_x", -hw},
                                 {"box_y", -128.0},
                                 {"box_w", 2 * hw},
                                 {"box_h", 256.0},
                                 {"atk_x", 0.0},
                                 {"atk_y", -100.0},
                                 {"atk_w", 220.0},
                                 {"atk_h", 200.0},
                                 {"max_sha", 32},
                                 {"max_spd", 32},
                                 {"max_jmp", 32},
                                 {"max_fli", 32},
                                 {"voice_1", 0},
                                 {"voice_2", 0},
                                 {"voice_3", 0},
                                 {"voice_4", 0}});
  }

  // Stage details: the default weights; a busy four-lane course; a one-lane course.
  auto detail = [](int id, int lane, float kui_weight, float enemy_weight) {
    // The seven floor_ weights add up to 1; a course that changes some of them has to keep that
    // total.
    Json d{{"id", id},          {"floor_coin", 0.275},  {"floor_kuic", 0.22},  {"floor_kuip", 0.26},
           {"floor_power", 0.235}, {"floor_rare1", 0.005}, {"floor_rare2", 0.0025}, {"floor_rare3", 0.0025},
           {"lane", lane},      {"naraku_min", 1},      {"naraku_max", 5},     {"yuka_min", 16},
           {"yuka_max", 25},    {"step_min", -300.0},   {"step_max", 300.0}};
    const float s1[3] = {1, 0, 0}, s3[3] = {0.5f, 0.5f, 0}, s4[3] = {0.3334f, 0.3333f, 0.3333f};
    for (int i = 0; i < 3; ++i) {
      // Blends the fixed shares with an even split: kui_weight 0 keeps 1, 0, 0 and 1 gives a third
      // to each, and the sum stays 1 in between. The s3 and s4 shares are written unblended.
      d["kui" + std::to_string(i + 1)] = s1[i] * (1 - kui_weight) + kui_weight / 3;
      d["s3kui" + std::to_string(i + 1)] = s3[i];
      d["s4kui" + std::to_string(i + 1)] = s4[i];
    }
    const float e1[4] = {0.5f, 0.5f, 0, 0}, e3[4] = {0.5f, 0.25f, 0.25f, 0}, e4[4] = {0.4f, 0.2f, 0.2f, 0.2f};
    for (int i = 0; i < 4; ++i) {
      // The same blend over four entries: enemy_weight 0 keeps 0.5, 0.5, 0, 0 and 1 gives 0.25 to
      // each. These keys count from 0, whereas the kui keys above count from 1.
      d["enemy" + std::to_string(i)] = e1[i] * (1 - enemy_weight) + enemy_weight / 4;
      d["s3enemy" + std::to_string(i)] = e3[i];
      d["s4enemy" + std::to_string(i)] = e4[i];
    }
    return d;
  };
  // Detail ids are numbered apart from stage ids: stage 105 uses detail 102, and 104 is both the
  // tutorial's detail and the stage kStageNone.
  root["StageDetail"].push_back(detail(101, 3, 0, 0));
  Json busy = detail(102, 4, 1, 1);
  // The four new weights add up to 0.99, as the ones they replace did; with the untouched rare
  // ones at 0.01 the total is still 1.
  busy["floor_coin"] = 0.1;
  busy["floor_kuic"] = 0.45;
  busy["floor_kuip"] = 0.35;
  busy["floor_power"] = 0.09;
  busy["naraku_min"] = 1;
  busy["naraku_max"] = 3;
  root["StageDetail"].push_back(busy);
  root["StageDetail"].push_back(detail(103, 1, 0, 0));
  // The tutorial's course: the default one with gentler climbs. A tap (let go at once) lifts the runner
  // about 200 above its floor, so a floor across a small gap lies at most 100 higher; the wide gaps,
  // taken with the touch held, climb no more either.
  Json gentle = detail(kDetailTutorial, 3, 0, 0);
  // Limits the climb alone; step_min stays at -300, so drops can be as deep as on the default
  // course.
  gentle["step_max"] = 100.0;
  root["StageDetail"].push_back(gentle);

  using G = Id::STAGE_GOAL_TYPE;
  // The unit of goal depends on goal_type: 500 is a length, 300 a number of coins, 90 a time in
  // seconds, and GOAL_NONE gets 0. detail_id has to name a StageDetail row added above.
  auto stage = [](int id, const char* title, int type, G goal_type, int goal, int detail_id) {
    return Json{{"title", title},          {"id", id},
                {"stage_type", type},      {"sort_id", id},
                {"before_stage", 0},       {"goal_type", static_cast<int>(goal_type)},
                {"goal", goal},            {"stage_detail", detail_id},
                {"start_at", "0000-00-00 00:00:00"}, {"finish_at", "2099-12-31 23:59:59"}};
  };
  root["Stages"].push_back(stage(kStageLength, "きょり 500", 1, G::GOAL_LENGTH, 500, 101));
  root["Stages"].push_back(stage(kStageMoney, "コイン 300", 1, G::GOAL_MONEY, 300, 101));
  root["Stages"].push_back(stage(kStageTime, "90びょう", 1, G::GOAL_TIME, 90, 101));
  root["Stages"].push_back(stage(kStageNone, "エンドレス", 2, G::GOAL_NONE, 0, 101));
  root["Stages"].push_back(stage(kStageBusy, "よんだん", 2, G::GOAL_NONE, 0, 102));
  root["Stages"].push_back(stage(kStageShort, "きょり 20", 1, G::GOAL_LENGTH, 20, 101));
  root["Stages"].push_back(stage(kStageOneLane, "いちだん", 1, G::GOAL_LENGTH, 2000, 103));
  root["Stages"].push_back(stage(kStageTutorial, "チュートリアル", static_cast<int>(Id::STAGE_TYPE::TUTORIAL),
                                 G::GOAL_LENGTH, 300, kDetailTutorial));

  // Enemies: every element in a big and a small size, equal weights.
  Json& enemy = root["Enemy"];
  // Drops rows already present, so the ids counted from 1 cannot collide with them.
  enemy = Json::array();
  int id = 1;
  for (int e = 0; e < 5; ++e) {
    for (bool big : {true, false}) {
      // The ids follow the loops: fire big 1, fire small 2, wind big 3, up to metal small 10. Ten
      // rows at rate 0.1 add up to 1, so adding an element or a size means new rates.
      enemy.push_back(Json{{"id", id++},
                           {"atlas", static_cast<int>(SlimeAtlas(e, big))},
                           {"ae", static_cast<int>(big ? Id::Ae::SlimeBig : Id::Ae::SlimeSmall)},
                           {"ae_die", static_cast<int>(big ? Id::Ae::SlimeBig_Die : Id::Ae::SlimeSmall_Die)},
                           {"type", e},
                           {"speed", big ? 2.0 : 3.0},
                           {"hispeed", big ? 4.0 : 6.0},
                           {"x", big ? -80.0 : -56.0},
                           {"y", 0.0},
                           {"w", big ? 160.0 : 112.0},
                           {"h", big ? 112.0 : 84.0},
                           {"rate", 0.1},
                           {"rate_hispeed", 0.2}});
    }
  }

  // The course's tuning constants.
  const std::pair<Id::CONSTANTSFLOAT, double> floats[] = {
      {Id::CONSTANTSFLOAT::ADCOIN, 0.3},          {Id::CONSTANTSFLOAT::ADPOWER, 0.3},
      {Id::CONSTANTSFLOAT::HOLE_COIN, 0.3},       {Id::CONSTANTSFLOAT::KUI_WOOD, 0.35},
      {Id::CONSTANTSFLOAT::KUI_IRON, 0.2},        {Id::CONSTANTSFLOAT::KUI_FIRE, 0.15},
      {Id::CONSTANTSFLOAT::KUI_WATER, 0.15},      {Id::CONSTANTSFLOAT::KUI_WIND, 0.15},
      {Id::CONSTANTSFLOAT::KUI_LO, 0.2},          {Id::CONSTANTSFLOAT::KUI_HI, 0.8},
      {Id::CONSTANTSFLOAT::CAMERA_SPEED_MIN, 3.0}, {Id::CONSTANTSFLOAT::CAMERA_SPEED_MAX, 15.0},
      {Id::CONSTANTSFLOAT::CAMERA_ZMIN, -2666.5}, {Id::CONSTANTSFLOAT::CAMERA_ZMAX, -4000.0},
      {Id::CONSTANTSFLOAT::CAMERA_CHANGE_RATE, 0.0125},
  };
  // A row whose id exists is changed in place and keeps its other fields; otherwise a new one is
  // appended. The five element shares in the table, KUI_WOOD to KUI_WIND, add up to 1: 0.35 + 0.2
  // + 3 x 0.15.
  for (const auto& [fid, value] : floats) {
    bool found = false;
    // The reference is needed for the new value to reach root. A missing table is null at this
    // point, and the loop then makes no turn.
    for (auto& row : root["ConstantsFloat"]) {
      if (row["id"] == static_cast<int>(fid)) {
        // The search goes on after a match, so if an id occurs twice both rows get the value.
        row["value"] = value;
        found = true;
      }
    }
    if (!found) root["ConstantsFloat"].push_back(Json{{"id", static_cast<int>(fid)}, {"value", value}});
  }
}

}  // namespace RunContent

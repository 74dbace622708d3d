/*
 * Builds the development pictures, layouts and master rows for the run, its pause menu and its
 * result screen. AssetFiles calls the builders above it: atlas builders turn lists of cells into
 * ARGB bytes, Ae builders place layers that name those cells and serialise the model, and each
 * result is listed with its group, id and file name. The two sides meet by sprite name, while
 * AtlasId constants index the cell lists, so names and order must stay in step. AddMaster works
 * separately on the master JSON and shares the background table with AssetFiles. Neither keeps
 * state between calls.
 */
#include "tools/content/run2_content.h"

#include <cmath>
#include <string>
#include <utility>

#include "data/ids/ae_id.h"
#include "data/ids/atlas_id.h"
#include "data/ids/resource_id.h"
#include "data/master/id_master.h"
#include "framework/ae/ae_model.h"
#include "framework/ae/ae_writer.h"
#include "tools/content/drawn_art.h"
#include "tools/content/placeholder_art.h"

namespace Run2Content {

namespace {

using Json = nlohmann::ordered_json;
using PlaceholderArt::Cell;
using PlaceholderArt::Tint;
using Qv::AeFrameData;
using Qv::AeLayerDef;
using Qv::AeLayerKind;
using Qv::AeModel;
using UiContent::Caption;
using UiContent::NewModel;
using UiContent::Still;

// A layer that fades from `a0` to `a1` alpha between the first and the last frame.
AeLayerDef Fade(const std::string& name, const std::string& sprite, const Box& b, int last, uint8_t a0, uint8_t a1) {
  // Colours are RRGGBBAA, so the alpha goes into the low byte over plain white: a0 = 255 gives
  // 0xFFFFFFFF, a1 = 0 gives 0xFFFFFF00.
  AeLayerDef l = Still(name, AeLayerKind::SPRITE, sprite, b, last, 0xFFFFFF00u | a0);
  // The end key repeats the same box, so nothing moves or scales while the alpha changes. It is
  // appended last to keep the keys in frame order.
  l.frames.push_back(Qv::AeMake2d(last, 0xFFFFFF00u | a1, b.x, b.y, b.w, 0, 0, b.h));
  return l;
}

// The position in the list gives both the sprite's index in the atlas and its tint, so a name
// inserted in the middle shifts the colours and indices of those after it. Frame sizes stay at 0 x
// 0, which makes a strip sized to the name: "BackBtn" gets 42 x 13 units, and the layer's box sets
// its size on screen.
std::vector<Cell> Cells(std::initializer_list<const char*> names, uint8_t alpha = 255) {
  std::vector<Cell> cells;
  int i = 0;
  for (const char* n : names) cells.push_back({n, Tint(i++, alpha)});
  return cells;
}

// --- HUD, pause ---

std::vector<uint8_t> InGameUIAtlas() {
  // AtlasId::InGameUI order.
  std::vector<Cell> cells = Cells({"BackBtn", "CionFrame", "DistanceFrame", "doppelIcon", "EndBtn", "GaugeEmpty",
                                   "InactivePower", "InactiveSkill", "PauseBtn", "PauseWin", "PopPlus", "PowerBtn",
                                   "SkillFlash", "SkillGauge", "SkillIcon"});
  // The veil over an unusable skill button: its see-through is the layer's colour (below), so the count
  // under it reads as under any veil.
  cells[AtlasId::InGameUI::InactivePower].argb = {255, 20, 20, 20};
  cells[AtlasId::InGameUI::InactiveSkill].argb = {255, 255, 255, 255};  // the circle's mask
  // Slightly see-through (220 of 255), so the halted run still shows faintly behind the window.
  cells[AtlasId::InGameUI::PauseWin].argb = {220, 30, 40, 70};
  return PlaceholderArt::LabelledAtlas(cells);
}

// Layers are found by their order as well as their names, so a new layer must not be slipped in
// without matching AeId. Boxes are given by their lower left corner with y up; the skill button
// thus spans 690 to 930 across and -520 to -280 up.
std::vector<uint8_t> InGameUIAe() {
  AeModel m = NewModel(kHudFrames);
  const int last = kHudFrames;
  const Box coin{-940, 420, 380, 100}, dist{-520, 420, 460, 100};
  m.layers.push_back(Still("CionFrame", AeLayerKind::SPRITE, "CionFrame", coin, last));
  m.layers.push_back(Still("DistanceFrame", AeLayerKind::SPRITE, "DistanceFrame", dist, last));
  m.layers.push_back(Still("PauseButton", AeLayerKind::BUTTON, "PauseBtn", kPauseButton, last));
  m.layers.push_back(Still("PowerBtn", AeLayerKind::BUTTON, "PowerBtn", kSkillButton, last));
  // Both captions start 100 units inside their frame and lose the same 100 in width, so the right
  // edges still meet: the coin text runs from -840 to -560, where its frame ends too.
  m.layers.push_back(Caption("CoinText", {coin.x + 100, coin.y, coin.w - 100, coin.h}, 56, last));
  m.layers.push_back(Caption("DistanceText", {dist.x + 100, dist.y, dist.w - 100, dist.h}, 56, last));
  // The count in the button's top right corner, inside it and clear of the icon below.
  m.layers.push_back(Caption("PowerText", {860, -345, 70, 60}, 48, last));
  m.layers.push_back(Still("SkillIcon", AeLayerKind::SPRITE, "SkillIcon", {720, -500, 160, 160}, last));
  // The cell itself is opaque; the low byte 0x96 (150 of 255) makes the veil about 59% solid. It
  // has the button's own box, so it covers the button exactly.
  m.layers.push_back(
      Still("InactivePower", AeLayerKind::SPRITE, "InactivePower", kSkillButton, last, 0xFFFFFF96u));
  // The empty and the filled gauge share one box so that they line up; move or resize them
  // together.
  m.layers.push_back(Still("GaugeEmpty", AeLayerKind::SPRITE, "GaugeEmpty", {420, -260, 440, 36}, last));
  m.layers.push_back(Still("SkillGauge", AeLayerKind::SPRITE, "SkillGauge", {420, -260, 440, 36}, last));
  m.layers.push_back(Caption("DoppelText", {-830, 320, 120, 70}, 48, last));
  m.layers.push_back(Still("doppelIcon", AeLayerKind::SPRITE, "doppelIcon", {-940, 315, 90, 80}, last));
  m.layers.push_back(Still("Flash", AeLayerKind::AE, "", kSkillButton, last));
  return Qv::AeWriter::Write(m);
}

// Centred on its own origin, so it can be placed by its middle. At 260 units it reaches 10 past
// each side of a 240 unit skill button. The model's number is its last frame, so 19 means twenty
// frames.
std::vector<uint8_t> ChargeMaxAe() {
  AeModel m = NewModel(19);
  m.layers.push_back(Fade("SkillFlash", "SkillFlash", {-130, -130, 260, 260}, 19, 255, 0));
  return Qv::AeWriter::Write(m);
}

// The two buttons mirror each other about the centre, -400 to -60 and 60 to 400, inside a window
// that reaches 560 to either side.
std::vector<uint8_t> PauseAe() {
  AeModel m = NewModel(kPauseFrames);
  m.layers.push_back(Still("PauseWindow", AeLayerKind::SPRITE, "PauseWin", {-560, -320, 1120, 640}, kPauseFrames));
  m.layers.push_back(Still("EndButton", AeLayerKind::BUTTON, "EndBtn", kPauseEnd, kPauseFrames));
  m.layers.push_back(Still("BackButton", AeLayerKind::BUTTON, "BackBtn", kPauseBack, kPauseFrames));
  return Qv::AeWriter::Write(m);
}

// --- result ---

std::vector<uint8_t> ResultAtlas() {
  // The order must be that of AtlasId::Result, as the colour changes below index the list with its
  // constants. The Hiscore letters live here too, so HiscoreAe depends on these names.
  std::vector<Cell> cells = Cells({"BackButton", "Black", "Button", "HiscoreDai", "HiscoreKi", "HiscoreRoku",
                                   "HiscoreSai", "HiscoreTatsu", "HiscoreTou", "ResultTitle", "ResultWindow",
                                   "RetryButton", "TwitterButton"});
  // Black at two thirds strength (170 of 255): it dims the run without hiding it.
  cells[AtlasId::Result::Black].argb = {170, 0, 0, 0};
  cells[AtlasId::Result::ResultWindow].argb = {235, 30, 50, 90};
  return PlaceholderArt::LabelledAtlas(cells);
}

std::vector<uint8_t> ResultAe() {
  AeModel m = NewModel(kResultFrames);
  const int last = kResultFrames;
  // The dimmer spans 1920 x 1080 around the centre, the whole virtual screen.
  m.layers.push_back(Still("Black", AeLayerKind::SPRITE, "Black", {-960, -540, 1920, 1080}, last));
  m.layers.push_back(Still("ResultWindow", AeLayerKind::SPRITE, "ResultWindow", {-720, -460, 1440, 920}, last));
  m.layers.push_back(Still("TwitterButton", AeLayerKind::BUTTON, "TwitterButton", kResultShare, last));
  m.layers.push_back(Still("RetryButton", AeLayerKind::BUTTON, "RetryButton", kResultRetry, last));
  m.layers.push_back(Still("BackButton", AeLayerKind::BUTTON, "BackButton", kResultBack, last));
  // The layer and its sprite have different names here: the layer is AdButton, the picture is the
  // cell called "Button".
  m.layers.push_back(Still("AdButton", AeLayerKind::BUTTON, "Button", kResultAd, last));
  // Placed from the button's own box, so it follows when kResultAd moves: -400 + 130 puts its
  // lower edge at -270, 10 units above the button's top at -280.
  m.layers.push_back(Caption("MagniText", {kResultAd.x, kResultAd.y + 130, kResultAd.w, 60}, 48, last));
  m.layers.push_back(Caption("CoinText", {-300, -80, 600, 110}, 80, last));
  m.layers.push_back(Caption("DistanceText", {-300, 100, 600, 110}, 80, last));
  m.layers.push_back(Still("TitleText", AeLayerKind::SPRITE, "ResultTitle", {-300, 290, 600, 110}, last));
  return Qv::AeWriter::Write(m);
}

// Each letter is its own layer with the same fade, so the words vanish together over sixty frames.
// The sprites come from the result atlas.
std::vector<uint8_t> HiscoreAe() {
  AeModel m = NewModel(59);
  // The layers in the file's order; each letter's place in the words 最大記録到達, in one row inside the
  // result window between its title and the distance.
  const struct {
    const char* name;
    // Position in the words counted from the left, 0 to 5; it is kept apart from the array order,
    // which the layer order follows.
    int place;
  } letters[] = {{"HiscoreRoku", 3}, {"HiscoreKi", 2}, {"HiscoreTatsu", 5},
                 {"HiscoreTou", 4},  {"HiscoreDai", 1}, {"HiscoreSai", 0}};
  // A step of 110 for letters 100 wide leaves gaps of 10. Place 0 starts at -325 and place 5 at
  // 225, ending at 325, so the row is centred. Its lower edge at 212 just clears the distance
  // text, which ends at 210.
  for (const auto& l : letters)
    m.layers.push_back(Fade(l.name, l.name, {-325.0f + 110.0f * l.place, 212, 100, 80}, 59, 255, 0));
  return Qv::AeWriter::Write(m);
}

// --- hunter, effects ---

std::vector<uint8_t> OneSpriteAtlas(const char* name, int tint, uint8_t alpha = 255) {
  return PlaceholderArt::LabelledAtlas({{name, Tint(tint, alpha)}});
}

// The sprite name doubles as the layer name and must be the one given to OneSpriteAtlas. Half the
// size is taken off both coordinates to centre the picture on the origin: 360 gives -180 to 180.
std::vector<uint8_t> OneLayerAe(const char* sprite, float size, int last, uint8_t alpha = 255) {
  AeModel m = NewModel(last);
  m.layers.push_back(Still(sprite, AeLayerKind::SPRITE, sprite, {-size / 2, -size / 2, size, size}, last,
                           0xFFFFFF00u | alpha));
  return Qv::AeWriter::Write(m);
}

// Three kinds with four pictures each. HitAe puts these names together from kind and number, so a
// renamed cell would no longer match its layer.
std::vector<uint8_t> InGameEFAtlas() {
  return PlaceholderArt::LabelledAtlas(Cells({"DmgFire1", "DmgFire2", "DmgFire3", "DmgFire4", "DmgNormal1",
                                              "DmgNormal2", "DmgNormal3", "DmgNormal4", "DmgWater1", "DmgWater2",
                                              "DmgWater3", "DmgWater4"},
                                             220));
}

// Four pictures in turn, five frames each: a hit flash of one kind.
std::vector<uint8_t> HitAe(const std::string& kind) {
  AeModel m = NewModel(19);
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Dmg" + kind + std::to_string(i + 1);
    // Each layer lives for its own five frames and the next begins right after: i = 2 shows
    // picture 3 during frames 10 to 14. The fourth ends on 19, the model's last frame, so a change
    // of length has to be made in both places.
    AeLayerDef l = Qv::AeMakeLayer(name, AeLayerKind::SPRITE, 5 * i, 5 * i + 4, name);
    l.W = l.H = 240;
    // One key is enough because the picture holds still; it sits on the layer's first frame rather
    // than on frame 0. The -120 offset centres the 240 unit square.
    l.frames.push_back(Qv::AeMake2d(5 * i, 0xFFFFFFFFu, -120, -120, 240, 0, 0, 240));
    m.layers.push_back(l);
  }
  return Qv::AeWriter::Write(m);
}

struct SkillArt {
  Id::Atlas atlas;
  Id::Ae ae;
  // Serves as sprite name, layer name and, after "Skill_", as file name, which keeps a skill's
  // atlas and layout matched.
  const char* name;
};
// The order sets the tints in AssetFiles; a skill added in the middle recolours those after it and
// the backgrounds as well.
constexpr SkillArt kSkillArt[] = {
    {Id::Atlas::Skill_Effect_BARRIER, Id::Ae::Skill_Effect_BARRIER, "Effect_BARRIER"},
    {Id::Atlas::Skill_Effect_BOOST, Id::Ae::Skill_Effect_BOOST, "Effect_BOOST"},
    {Id::Atlas::Skill_Effect_COIN_UP, Id::Ae::Skill_Effect_COIN_UP, "Effect_COIN_UP"},
    {Id::Atlas::Skill_Effect_GRAVITY_R, Id::Ae::Skill_Effect_GRAVITY_R, "Effect_GRAVITY_R"},
    {Id::Atlas::Skill_Effect_INVINCIBLE, Id::Ae::Skill_Effect_INVINCIBLE, "Effect_INVINCIBLE"},
    {Id::Atlas::Skill_Effect_S_JUMP, Id::Ae::Skill_Effect_S_JUMP, "Effect_S_JUMP"},
    {Id::Atlas::Skill_Effect_GLIDING, Id::Ae::Skill_Effect_GLIDING, "Effect_GLIDING"},
    {Id::Atlas::Skill_Effect_SHADOW_ADD, Id::Ae::Skill_Effect_SHADOW_ADD, "Effect_SHADOW_ADD"},
    {Id::Atlas::Skill_Effect_SJ_LANDING, Id::Ae::Skill_Effect_SJ_LANDING, "Effect_SJ_LANDING"},
    {Id::Atlas::Skill_Effect_SLOW, Id::Ae::Skill_Effect_SLOW, "Effect_SLOW"},
};

// --- background ---

struct BgArt {
  Id::Atlas atlas;
  const char* name;
  // Written to the table's "rate" column; the four rates here add up to 100.
  int rate;
};
// The order also gives the ids in AddMaster, counted from 1, so new backgrounds belong at the end
// if existing ids are to hold.
constexpr BgArt kBackgrounds[] = {
    {Id::Atlas::Bg_kelmo, "BG_KELMO", 40},
    {Id::Atlas::Bg_forest, "BG_FOREST", 30},
    {Id::Atlas::Bg_castle, "BG_CASTLE", 20},
    {Id::Atlas::Bg_city, "BG_CITY", 10},
};

std::vector<uint8_t> BgAtlas(const BgArt& bg, int tint) {
  const std::string n = bg.name;
  // Far opaque over the whole screen; middle and near stand in the lower half and third, their pictures
  // only the band their skylines reach (the sky above them is the far layer's).
  const auto band = [](const std::string& sprite, const std::array<uint8_t, 4>& argb) {
    // Classify chooses the skyline from name and colour, and the atlas does the same for a cell
    // whose look is AUTO. The name and tint passed here must therefore equal the cell's, or the
    // height would be worked out for a different skyline.
    return static_cast<float>(DrawnArt::SkylineBand(DrawnArt::Classify(sprite, argb).variant));
  };
  // The layer's share of the screen is scaled by its skyline's band: with a band of 0.8, the
  // middle would cover 0.4 of the frame and the near layer 0.24. The tint steps of 3 and 5 set the
  // layers of one background apart.
  std::vector<Cell> cells = {
      {n + "_FAR", Tint(tint, 255), 1.0f},
      {n + "_MID", Tint(tint + 3, 230), 0.5f * band(n + "_MID", Tint(tint + 3, 230))},
      {n + "_NEAR", Tint(tint + 5, 230), 0.3f * band(n + "_NEAR", Tint(tint + 5, 230))}};
  return PlaceholderArt::LabelledAtlas(cells);
}

}  // namespace

std::vector<LoaderContent::AssetFile> AssetFiles() {
  auto ae = [](Id::Ae id) { return static_cast<int32_t>(id); };
  auto at = [](Id::Atlas id) { return static_cast<int32_t>(id); };
  using G = Asset::Group;
  // An atlas and its layout may carry the same file name; the group tells them apart.
  std::vector<LoaderContent::AssetFile> files = {
      {G::Atlas, at(Id::Atlas::InGameUI), "InGameUI.bytes", InGameUIAtlas()},
      {G::Ae, ae(Id::Ae::InGameUI), "InGameUI.bytes", InGameUIAe()},
      {G::Ae, ae(Id::Ae::ChargeMax), "ChargeMax.bytes", ChargeMaxAe()},
      {G::Ae, ae(Id::Ae::Pause), "Pause.bytes", PauseAe()},
      {G::Atlas, at(Id::Atlas::Result), "Result.bytes", ResultAtlas()},
      {G::Ae, ae(Id::Ae::Result), "Result.bytes", ResultAe()},
      {G::Ae, ae(Id::Ae::Hiscore), "Hiscore.bytes", HiscoreAe()},
      {G::Atlas, at(Id::Atlas::OptionHunter), "OptionHunter.bytes", OneSpriteAtlas("OptionHunter", 4)},
      {G::Ae, ae(Id::Ae::OptionHunter), "OptionHunter.bytes", OneLayerAe("OptionHunter", 256, 29)},
      {G::Atlas, at(Id::Atlas::InGameEF), "InGameEF.bytes", InGameEFAtlas()},
      {G::Ae, ae(Id::Ae::EfFire), "EfFire.bytes", HitAe("Fire")},
      {G::Ae, ae(Id::Ae::EfNormal), "EfNormal.bytes", HitAe("Normal")},
      {G::Ae, ae(Id::Ae::EfWater), "EfWater.bytes", HitAe("Water")},
  };
  // One counter runs through both loops: the ten skills take tints 0 to 9 and the backgrounds
  // start at 10, so BG_KELMO uses 10, 13 and 15 for its layers.
  int tint = 0;
  for (const SkillArt& s : kSkillArt) {
    const std::string file = std::string("Skill_") + s.name + ".bytes";
    files.push_back({G::Atlas, at(s.atlas), file, OneSpriteAtlas(s.name, tint++, 200)});
    // Alpha 200 is set on the layer here as well as on the cell above, so changing the effect's
    // strength means looking at both.
    files.push_back({G::Ae, ae(s.ae), file, OneLayerAe(s.name, 360, kEffectFrames, 200)});
  }
  // Backgrounds get an atlas but no Ae layout.
  for (const BgArt& bg : kBackgrounds)
    files.push_back({G::Atlas, at(bg.atlas), std::string(bg.name) + ".bytes", BgAtlas(bg, tint++)});
  return files;
}

// Edits root in place and can be run again on its own output without adding rows twice: rows are
// matched by id before one is appended, and the background table is rebuilt.
void AddMaster(Json& root) {
  // One skill row per skill kind (ids are the kinds): strength, seconds of effect (the launch speed for
  // the super jump) and seconds of recharge at levels 1 to 4.
  struct SkillRow {
    int id;
    const char* name;
    const char* kana;
    // Index 0 is level 1. For the super jump at level 2 that reads value 1, launch speed 44 and a
    // recharge of 11 seconds.
    float value[4], duration[4], cool[4];
  };
  static const SkillRow kSkills[] = {
      {1, "スーパージャンプ", "すーぱーじゃんぷ", {1, 1, 1, 1}, {40, 44, 48, 52}, {12, 11, 10, 9}},
      {2, "ブースト", "ぶーすと", {1.5f, 1.6f, 1.7f, 1.8f}, {4, 5, 6, 7}, {15, 14, 13, 12}},
      {3, "グライド", "ぐらいど", {0.5f, 0.45f, 0.4f, 0.35f}, {1, 1, 1, 1}, {10, 9, 8, 7}},
      {4, "アームド", "あーむど", {1, 1, 1, 1}, {1, 1, 1, 1}, {12, 11, 10, 9}},
      {5, "無敵", "むてき", {1, 1, 1, 1}, {3, 4, 5, 6}, {20, 19, 18, 17}},
      {6, "コインフォール", "こいんふぉーる", {0.5f, 0.45f, 0.4f, 0.35f}, {4, 5, 6, 7}, {20, 19, 18, 17}},
      {7, "スロー", "すろー", {0.5f, 0.5f, 0.45f, 0.4f}, {3, 4, 5, 6}, {18, 17, 16, 15}},
      {8, "コインアップ", "こいんあっぷ", {2, 2, 2.5f, 3}, {5, 6, 7, 8}, {20, 19, 18, 17}},
      {9, "重力反転", "じゅうりょくはんてん", {1, 1, 1, 1}, {4, 5, 6, 7}, {20, 19, 18, 17}},
      {10, "バリア", "ばりあ", {1, 1, 1, 1}, {1, 1, 1, 1}, {15, 14, 13, 12}},
      {11, "シャドウ追加", "しゃどうついか", {1, 1, 1, 1}, {1, 1, 1, 1}, {15, 14, 13, 12}},
  };
  Json& skill = root["Skill"];
  for (const SkillRow& s : kSkills) {
    Json row{{"id", s.id}, {"name", s.name}, {"kana_name", s.kana}, {"text", std::string(s.name) + "を発動する"},
             {"level_up_text", "効果が上がる"}};
    // The column names differ in form: "level_1" has an underscore, "duration1" and "cooltime1"
    // have none. The floats widen to double in the JSON, so 1.6f is stored as about 1.60000002.
    for (int lv = 0; lv < 4; ++lv) row["level_" + std::to_string(lv + 1)] = s.value[lv];
    for (int lv = 0; lv < 4; ++lv) row["duration" + std::to_string(lv + 1)] = s.duration[lv];
    for (int lv = 0; lv < 4; ++lv) row["cooltime" + std::to_string(lv + 1)] = s.cool[lv];
    bool replaced = false;
    for (Json& old : skill) {
      if (old["id"] == s.id) {
        // The whole row is replaced, so columns of the old row that are not set above are lost.
        // The loop runs on, which gives rows sharing an id the same content.
        old = row;
        replaced = true;
      }
    }
    // A missing table starts as null; the loop above then finds nothing and push_back turns it
    // into an array.
    if (!replaced) skill.push_back(row);
  }

  // ordered_json keeps an object's members in a vector, so adding a key to root can move the
  // others. The skill reference must not be used past this point, nor bg once set_const has run.
  Json& bg = root["AtlasListBg"];
  // Starts empty, so rows already in root are dropped rather than merged with these.
  bg = Json::array();
  int id = 1;
  for (const BgArt& b : kBackgrounds)
    bg.push_back(Json{{"id", id++}, {"atlas", static_cast<int>(b.atlas)}, {"rate", b.rate}});

  // Changes just the value of the first row with this id and leaves its other columns alone;
  // without such a row it appends one. The table is looked up in root on each call, so no
  // reference outlives an insertion.
  auto set_const = [&root](const char* table, int key, Json value) {
    for (Json& row : root[table]) {
      if (row["id"] == key) {
        row["value"] = value;
        return;
      }
    }
    root[table].push_back(Json{{"id", key}, {"value", value}});
  };
  set_const("Constants", static_cast<int>(Id::CONSTANTS::RESULT_ADS_GOLD_UP_PERCENT), 50);
  // The hunter needs about 13 s for its whole path; at a run's speed that is about 10000 units.
  set_const("Constants", static_cast<int>(Id::CONSTANTS::OPTIONHUNTER_TIMING), 10000);
  // Offset -128 with size 256 centres the hunter's box on its origin and matches the 256 unit
  // picture that OneLayerAe makes for it; change them together.
  set_const("ConstantsFloat", static_cast<int>(Id::CONSTANTSFLOAT::OPTIONHUNTER_X), -128.0);
  set_const("ConstantsFloat", static_cast<int>(Id::CONSTANTSFLOAT::OPTIONHUNTER_Y), -128.0);
  set_const("ConstantsFloat", static_cast<int>(Id::CONSTANTSFLOAT::OPTIONHUNTER_W), 256.0);
  set_const("ConstantsFloat", static_cast<int>(Id::CONSTANTSFLOAT::OPTIONHUNTER_H), 256.0);

  // The share text carries the distance.
  for (Json& row : root["TextSystem"]) {
    // Only existing rows are changed: if the table has no TWEET_MSG row, none is added. Both
    // languages need the {0}, where the distance goes.
    if (row["id"] == static_cast<int>(Id::SYSTEM_TEXT::TWEET_MSG)) {
      row["ja"] = "雲海疾駆 RUN で {0} 走った！";
      row["en"] = "I ran {0} in Unkai Run!";
    }
  }
}

}  // namespace Run2Content

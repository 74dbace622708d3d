/*
 * Builds the placeholder atlases and Ae layouts for the home, character list, character icon and
 * header screens in memory, and patches master data to match. AssetFiles gathers the results:
 * atlas builders turn sprite names into labelled pictures through LabelAtlas, and layout builders
 * fill an AeModel with named layers and serialise it with AeWriter. The two halves meet only
 * through strings, since a layer names its sprite exactly as an atlas lists it, so a rename has to
 * be made on both sides. AddMaster writes the atlas ids that AssetFiles registers, both taking
 * them from CharaAtlasOfKind. No state is kept between calls.
 */
#include "tools/content/home_content.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "data/ids/atlas_id.h"
#include "data/ids/resource_id.h"
#include "framework/ae/ae_model.h"
#include "framework/ae/ae_writer.h"
#include "home/scene/home_layout.h"
#include "tools/content/placeholder_art.h"

namespace HomeContent {

namespace {

using Qv::AeFrameData;
using Qv::AeLayerDef;
using Qv::AeLayerKind;
using Qv::AeModel;
using UiContent::Caption;
using UiContent::NewModel;
using UiContent::Still;

// ---------------------------------------------------------------------------------------------------
// Labelled atlases

enum class Look { SOLID, VEIL, OUTLINE };

// Matches whole names, not prefixes. Names that are in neither group fall through to SOLID, so a
// new sprite gets an opaque flat cell unless it is added here or to kOutlines.
Look LookOf(const std::string& name) {
  if (name == "SelectBlack" || name == "Black") return Look::VEIL;
  for (const char* outline : kOutlines)
    if (name == outline) return Look::OUTLINE;
  return Look::SOLID;
}

// Colours per sprite: a hue from the name, so neighbours differ and the same name always looks the same.
std::array<uint8_t, 3> Colour(const std::string& name, uint32_t rgb) {
  // FNV-1a over the bytes of the name. It depends on nothing but the name, so colours stay the
  // same between runs and platforms, which std::hash does not promise.
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  // Three parts base colour to one part hash byte, which keeps an atlas recognisable by its tint.
  // With base 0x60 (96) the result runs from 288 / 4 = 72 to (288 + 255) / 4 = 135. Each channel
  // reads a different byte of the hash, so two names can differ in hue and not just in brightness.
  auto mix = [&](int shift, int base) {
    const int v = ((base * 3) + static_cast<int>((h >> shift) & 0xFF)) / 4;
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
  };
  return {mix(0, static_cast<int>((rgb >> 16) & 0xFF)), mix(8, static_cast<int>((rgb >> 8) & 0xFF)),
          mix(16, static_cast<int>(rgb & 0xFF))};
}

}  // namespace

// Frames sized to the name as before (6 units a character, 11 high), drawn by PlaceholderArt.
std::vector<uint8_t> LabelAtlas(const std::vector<std::string>& names, uint32_t rgb) {
  // One cell per name, in the order given. The width counts bytes and has a floor of 12: "Ok"
  // gives 2 * 6 + 4 = 16, while a single letter would give 10 and is raised to 12. A VEIL cell
  // gets alpha 120 so that what lies under it still shows; the other looks are opaque.
  std::vector<PlaceholderArt::Cell> cells;
  for (const std::string& n : names) {
    const Look look = LookOf(n);
    const auto bg = Colour(n, rgb);
    PlaceholderArt::Cell c{.name = n,
                           .argb = {static_cast<uint8_t>(look == Look::VEIL ? 120 : 255), bg[0], bg[1], bg[2]},
                           .w = static_cast<float>(std::max(12, static_cast<int>(n.size()) * 6 + 4)),
                           .h = 11,
                           .style = look == Look::OUTLINE ? PlaceholderArt::Style::OUTLINE : PlaceholderArt::Style::FLAT};
    cells.push_back(std::move(c));
  }
  return PlaceholderArt::LabelledAtlas(cells);
}

// Sprites for the home page, the status window, both gauges and the character list. Append new
// names at the end: the cells are built in list order, so an insertion would shift the position of
// every later sprite.
std::vector<uint8_t> HomeAtlas() {
  return LabelAtlas({"BadgeIcon",   "Button01",  "CharaProfile", "CombineFrame", "CombineMenu", "CombineOk",
                     "Cursor",      "Cursor02",  "Frame01",      "FrameOnFrame", "Gauge01",     "Gauge02",
                     "MenuCombine", "MenuGacha", "MenuHome",     "MenuNotice",   "MenuQuest",   "MenuRunking",
                     "MenuSelect",  "Ok",        "Piece",        "PieceBlank",   "SelectFrame", "SkillPiece",
                     "SkillPieceBlank", "SortBase", "SortButton", "Start",       "Status01",    "Status02",
                     "Status03",    "Status04",
                     // after the shipped order: the banner strip's button picture
                     "BannerButton"},
                    0x60A0E0);
}

std::vector<uint8_t> CharaIconAtlas() {
  return LabelAtlas({"Change", "IconBlue", "IconGold", "IconRainbow", "IconSilver", "KPFrame", "LockClose", "New",
                     "SelectBlack", "SelectBlue", "SelectRed", "Star"},
                    0xE0C060);
}

std::vector<uint8_t> HeaderAtlas() {
  return LabelAtlas({"Button01", "HomeBg", "IconCoin", "IconQVCoin", "MenuCoin", "MenuCustom", "MenuPlay",
                     "MenuQVCoin", "MenuUser"},
                    0x80C080);
}

// Six sprites named <name>_0 to <name>_5, one for each run frame of CharaTypeAe. The index picks
// the tint and wraps after eight, so index 8 looks like index 0; the cast to size_t comes before
// the modulo, which keeps even a negative index inside the array.
std::vector<uint8_t> CharaAtlas(const std::string& name, int index) {
  std::vector<std::string> parts;
  for (int k = 0; k < 6; ++k) parts.push_back(name + "_" + std::to_string(k));
  const uint32_t hues[] = {0xF08080, 0x80F080, 0x8080F0, 0xF0F080, 0xF080F0, 0x80F0F0, 0xC0A080, 0xA0C0E0};
  return LabelAtlas(parts, hues[static_cast<size_t>(index) % 8]);
}

// ---------------------------------------------------------------------------------------------------
// Ae layouts (areas that answer taps without a picture are sprite layers without a sprite: an event
// layer has no quad)

namespace {

// Shared by the page layouts and by CharaIconAe, where it is the length of one look. Changing it
// moves the markers and the keys together.
constexpr int kMarkerFrames = 10;  // In, Loop, Out: ten frames each
constexpr int kPageLast = 3 * kMarkerFrames - 1;
// The alpha steps of a fade, keyed two frames apart, so the last lands on frame 8 of a ten-frame
// section. A longer table or a shorter section would run the fade into the next marker.
constexpr std::array<uint8_t, 5> kFade = {0, 64, 128, 192, 255};

// Ranges are inclusive at both ends: In is 0 to 9, Loop 10 to 19, Out 20 to 29. Ranges and names
// are parallel lists, so each range is pushed together with its name.
void PageMarkers(AeModel& m) {
  const char* names[] = {"In", "Loop", "Out"};
  for (int i = 0; i < 3; ++i) {
    m.markers.emplace_back(i * kMarkerFrames, (i + 1) * kMarkerFrames - 1);
    m.marker_names.emplace_back(names[i]);
  }
}

// White with the alpha in the lowest byte, so Alpha(128) is 0xFFFFFF80. White leaves the sprite's
// own colours untouched and lets the key change opacity alone.
uint32_t Alpha(uint8_t a) {
  return 0xFFFFFF00u | a;
}

// A layer of a page: fades in over In, stays over Loop, fades out over Out.
AeLayerDef PageLayer(const std::string& name, AeLayerKind kind, const std::string& sprite, const Box& b) {
  // The layer lives for the whole page and has the same box in every key; only the alpha changes.
  // The keys fall on frames 0, 2, 4, 6, 8 (alpha 0 to 255), 10 (255) and 20, 22, 24, 26, 28 (255
  // back to 0).
  AeLayerDef l = Qv::AeMakeLayer(name, kind, 0, kPageLast, sprite);
  l.W = b.w;
  l.H = b.h;
  auto rec = [&](int frame, uint8_t a) { l.frames.push_back(Qv::AeMake2d(frame, Alpha(a), b.x, b.y, b.w, 0, 0, b.h)); };
  for (size_t i = 0; i < kFade.size(); ++i) rec(static_cast<int>(i) * 2, kFade[i]);
  // A full-alpha key on the first frame of Loop. With the next key at frame 20 also at 255, the
  // whole Loop section stays opaque and can repeat without a flicker.
  rec(kMarkerFrames, 255);
  // Reads the same table backwards, so Out mirrors In and ends on alpha 0 at frame 28.
  for (size_t i = 0; i < kFade.size(); ++i) rec(2 * kMarkerFrames + static_cast<int>(i) * 2, kFade[kFade.size() - 1 - i]);
  return l;
}

}  // namespace

// The main page, with the usual In, Loop and Out markers. Boxes are x, y, width, height around the
// screen centre with y pointing up. Tappable boxes come from MainPage, so the pictures follow when
// those constants move; the decorations have literal positions and have to be moved by hand.
std::vector<uint8_t> HomeAe() {
  using namespace MainPage;
  AeModel m = NewModel(kPageLast);
  PageMarkers(m);
  m.layers.push_back(PageLayer("Cursor02", AeLayerKind::SPRITE, "Cursor02", {-880, -350, 500, 20}));
  m.layers.push_back(PageLayer("CharaType1", AeLayerKind::AE, "", kTile));
  m.layers.push_back(PageLayer("CharaType1Cursor", AeLayerKind::SPRITE, "Cursor", {-880, 150, 40, 40}));
  m.layers.push_back(PageLayer("CombineButton", AeLayerKind::BUTTON, "MenuCombine", kCombine));
  m.layers.push_back(PageLayer("GachaButton", AeLayerKind::BUTTON, "MenuGacha", kGacha));
  m.layers.push_back(PageLayer("QuestButton", AeLayerKind::BUTTON, "MenuQuest", kQuest));
  // The badge hangs on the button's top right corner: 30 of its 40 units lie inside the button and
  // 10 stick out on each side. The notice badge uses the same offsets.
  m.layers.push_back(PageLayer("QuestBadge", AeLayerKind::SPRITE, "BadgeIcon",
                               {kQuest.x + kQuest.w - 30, kQuest.y + kQuest.h - 30, 40, 40}));
  m.layers.push_back(PageLayer("NoticeButton", AeLayerKind::BUTTON, "MenuNotice", kNotice));
  m.layers.push_back(PageLayer("NoticeBadge", AeLayerKind::SPRITE, "BadgeIcon",
                               {kNotice.x + kNotice.w - 30, kNotice.y + kNotice.h - 30, 40, 40}));
  m.layers.push_back(PageLayer("RunkingFrame", AeLayerKind::SPRITE, "Frame01", {-880, 190, 500, 110}));
  m.layers.push_back(PageLayer("RunkingButton", AeLayerKind::BUTTON, "MenuRunking", kRanking));
  m.layers.push_back(PageLayer("RunkingPlus", AeLayerKind::SPRITE, "Piece", {-550, 220, 40, 40}));
  // Captions are built by the shared helper and not by PageLayer, so they do not get the fade keys
  // set up above.
  m.layers.push_back(Caption("RunkingText", {-500, 200, 120, 90}, 56, kPageLast));
  m.layers.push_back(PageLayer("BannerScroll", AeLayerKind::SPRITE, "", {-880, -520, 740, 160}));
  m.layers.push_back(PageLayer("BannerPos", AeLayerKind::SPRITE, "", {-880, -520, 740, 160}));
  return Qv::AeWriter::Write(m);
}

// The status window: a still layout of 60 frames without markers. The four abilities share one
// index between button and gauge, 0 Split, 1 Speed, 2 Jump and 3 Float, so PlaceButton(i) and
// row(i) have to be given the same i for a button to belong to its gauge.
std::vector<uint8_t> HomeStatusAe() {
  using namespace Detail;
  constexpr int last = 59;
  AeModel m = NewModel(last);
  const Box row0{80, kRowTop, 700, 90};
  // Row 0 is the top one and each further row lies kRowPitch lower, as y points up. Row 2, for
  // example, sits at kRowTop - 2 * kRowPitch.
  auto row = [&](int i) { return Box{row0.x, kRowTop - kRowPitch * static_cast<float>(i), 700, 90}; };
  m.layers.push_back(Still("DetailWin", AeLayerKind::SPRITE, "Frame01", kWin, last));
  m.layers.push_back(Still("Skillbutton", AeLayerKind::BUTTON, "Button01", kSkill, last));
  m.layers.push_back(Still("SkillButtonPng", AeLayerKind::SPRITE, "SkillPieceBlank", {80, -380, 200, 20}, last));
  // Start, CombineOk and Ok occupy the same box for the full length of the layout. Nothing here
  // chooses between them, so whoever plays the layout has to show the one that fits.
  m.layers.push_back(Still("Start", AeLayerKind::BUTTON, "Start", kAction, last));
  m.layers.push_back(Still("CombineOk", AeLayerKind::BUTTON, "CombineOk", kAction, last));
  m.layers.push_back(Still("Ok", AeLayerKind::BUTTON, "Ok", kAction, last));
  m.layers.push_back(Still("FloatButton", AeLayerKind::BUTTON, "Status04", PlaceButton(3), last));
  m.layers.push_back(Still("JumpButton", AeLayerKind::BUTTON, "Status03", PlaceButton(2), last));
  m.layers.push_back(Still("SpeedButton", AeLayerKind::BUTTON, "Status02", PlaceButton(1), last));
  m.layers.push_back(Still("SplitButton", AeLayerKind::BUTTON, "Status01", PlaceButton(0), last));
  m.layers.push_back(Caption("AbilityText", {80, -260, 700, 70}, 44, last));
  m.layers.push_back(Still("SkillGauge", AeLayerKind::AE, "", {80, -350, 700, 80}, last));
  m.layers.push_back(Still("FloatGauge", AeLayerKind::AE, "", row(3), last));
  m.layers.push_back(Still("JumpGauge", AeLayerKind::AE, "", row(2), last));
  m.layers.push_back(Still("SpeedGauge", AeLayerKind::AE, "", row(1), last));
  m.layers.push_back(Still("SplitGauge", AeLayerKind::AE, "", row(0), last));
  m.layers.push_back(Caption("KPText", {560, 250, 360, 80}, 48, last));
  m.layers.push_back(Caption("NameText", {80, 250, 480, 80}, 52, last));
  m.layers.push_back(Still("FrameOnFrame", AeLayerKind::SPRITE, "FrameOnFrame", kWin, last));
  return Qv::AeWriter::Write(m);
}

std::vector<uint8_t> GaugeAe() {
  // Drawn at the centre of its gauge layer: 32 steps across 640 pixels.
  constexpr int last = 59;
  // Piece n starts at kLeft + 20 * (n - 1): piece 1 at -330 and piece 32 at 290. Pieces are 18
  // wide, which leaves a gap of 2 between steps, and the frame reaches 6 units past the 640 on
  // both sides.
  constexpr float kStep = 20, kLeft = -330;
  AeModel m = NewModel(last);
  m.layers.push_back(Still("GaugeFrame", AeLayerKind::SPRITE, "Gauge01", {kLeft - 6, -30, 32 * kStep + 12, 60}, last));
  for (int n = 32; n >= 1; --n) {
    m.layers.push_back(Still("Blank" + std::to_string(n), AeLayerKind::SPRITE, "PieceBlank",
                             {kLeft + kStep * static_cast<float>(n - 1), -22, kStep - 2, 44}, last));
  }
  // Each Gauge piece has exactly the box of the Blank piece with the same number, so a filled step
  // covers its empty one. Keep the position formula the same in both loops.
  for (int n = 32; n >= 1; --n) {
    m.layers.push_back(Still("Gauge" + std::to_string(n), AeLayerKind::SPRITE, "Piece",
                             {kLeft + kStep * static_cast<float>(n - 1), -22, kStep - 2, 44}, last));
  }
  return Qv::AeWriter::Write(m);
}

// The same scheme as GaugeAe with four wide steps: piece 1 starts at -300 and piece 4 at 150, each
// 144 wide with a gap of 6. The frame adds 8 units at either end.
std::vector<uint8_t> SkillGaugeAe() {
  constexpr int last = 59;
  constexpr float kStep = 150, kLeft = -300;
  AeModel m = NewModel(last);
  m.layers.push_back(Still("SkillGaugeFrame", AeLayerKind::SPRITE, "Gauge02", {kLeft - 8, -34, 4 * kStep + 16, 68}, last));
  for (int n = 4; n >= 1; --n) {
    m.layers.push_back(Still("SkillBlank" + std::to_string(n), AeLayerKind::SPRITE, "SkillPieceBlank",
                             {kLeft + kStep * static_cast<float>(n - 1), -26, kStep - 6, 52}, last));
  }
  for (int n = 4; n >= 1; --n) {
    m.layers.push_back(Still("SkillGauge" + std::to_string(n), AeLayerKind::SPRITE, "SkillPiece",
                             {kLeft + kStep * static_cast<float>(n - 1), -26, kStep - 6, 52}, last));
  }
  return Qv::AeWriter::Write(m);
}

// One layout for two uses of the list, selecting and combining. Several pairs share a box on
// purpose of that: CombineFrame with SelectFrame, MenuSelect with MenuCombine, and the Select
// counts with the Have counts. The layout holds both of each pair and leaves the choice to its
// user.
std::vector<uint8_t> CharaSelectAe() {
  using namespace ListPage;
  AeModel m = NewModel(kPageLast);
  PageMarkers(m);
  const Box list{HomeLayout::kListX, HomeLayout::kListY, HomeLayout::kListW, HomeLayout::kListH};
  const Box info{-900, 250, 660, 40};
  // The sort button's base holds its label (TextSort, under the button) too.
  m.layers.push_back(PageLayer("SortBase", AeLayerKind::SPRITE, "SortBase", {-250, 255, 240, 145}));
  m.layers.push_back(PageLayer("SortButton", AeLayerKind::BUTTON, "SortButton", kSort));
  // Both frames reach 10 units past the scroll area on every side, so their border stays clear of
  // the tiles.
  m.layers.push_back(PageLayer("CombineFrame", AeLayerKind::SPRITE, "CombineFrame", {list.x - 10, list.y - 10, list.w + 20, list.h + 20}));
  m.layers.push_back(PageLayer("SelectFrame", AeLayerKind::SPRITE, "SelectFrame", {list.x - 10, list.y - 10, list.w + 20, list.h + 20}));
  m.layers.push_back(PageLayer("HaveMaxButtonPos", AeLayerKind::SPRITE, "", kHaveMax));
  m.layers.push_back(PageLayer("HaveMaxButton01", AeLayerKind::BUTTON, "Button01", kHaveMax));
  m.layers.push_back(PageLayer("MenuSelect", AeLayerKind::BUTTON, "MenuSelect", kMenuOther));
  m.layers.push_back(PageLayer("MenuCombine", AeLayerKind::BUTTON, "MenuCombine", kMenuOther));
  m.layers.push_back(PageLayer("MenuHome", AeLayerKind::BUTTON, "MenuHome", kMenuHome));
  m.layers.push_back(Caption("TextSort", {kSort.x, kSort.y - 40, kSort.w, 40}, 32, kPageLast));
  // The counts ("n" of "10", owned of the limit) sit in the menu row right of the box's extend button,
  // the first over the second, above the combine bar and the profile line.
  constexpr Box counts{kHaveMax.x + kHaveMax.w + 5, kHaveMax.y, kSort.x - kHaveMax.x - kHaveMax.w - 20, 45};
  m.layers.push_back(Caption("TextSelectMax", counts, 32, kPageLast));
  m.layers.push_back(Caption("TextHaveMax", counts, 32, kPageLast));
  m.layers.push_back(Caption("TextSelect", {counts.x, counts.y + 45, counts.w, 45}, 32, kPageLast));
  m.layers.push_back(Caption("TextHave", {counts.x, counts.y + 45, counts.w, 45}, 32, kPageLast));
  m.layers.push_back(PageLayer("CombineMenu", AeLayerKind::SPRITE, "CombineMenu", {-900, 245, 660, 50}));
  // A zero-sized box: the layer keeps its name, its keys and its position, but its quad collapses
  // to a point and covers nothing.
  m.layers.push_back(PageLayer("CharaProfile", AeLayerKind::SPRITE, "CharaProfile", {-900, 400, 0, 0}));
  m.layers.push_back(Caption("LvUpText", {-900, 250, 160, 40}, 32, kPageLast));
  m.layers.push_back(Caption("KPText", {-700, 250, 160, 40}, 32, kPageLast));
  // The name and the profile line share the row under the menu (the name lay over ホーム).
  m.layers.push_back(Caption("CharaText", {info.x + 190, info.y, info.w - 190, info.h}, 28, kPageLast));
  // The name takes the first 180 units of the row and the profile text starts at 190, so the two
  // stay 10 apart. Widening one means moving the other.
  m.layers.push_back(Caption("CharaName", {info.x, info.y, 180, info.h}, 32, kPageLast));
  // The selected character's card, right of the sort button.
  m.layers.push_back(PageLayer("CharaAE2", AeLayerKind::AE, "", {20, 250, 160, 160}));
  m.layers.push_back(PageLayer("CharaAE1", AeLayerKind::AE, "", {20, 250, 160, 160}));
  m.layers.push_back(PageLayer("Scroll", AeLayerKind::SPRITE, "", list));
  return Qv::AeWriter::Write(m);
}

// A single layout of 80 frames, from which the player picks a look by its marker. StageSelect, the
// eighth, covers frames 70 to 79 at scale 1.2, so the 180-unit tile is 216 wide there. kScale and
// kMarkers are parallel, so a new look needs an entry in both, at the same index, and a higher
// count in the loops.
std::vector<uint8_t> CharaIconAe() {
  // Eight looks, one marker each (ten frames); each look is the same tile at its own scale, centred on
  // the player's position. Base size 180 (a list tile).
  constexpr std::array<float, 8> kScale = {2.4f, 1.6f, 2.0f, 0.85f, 1.0f, 1.0f, 0.8f, 1.2f};
  const char* kMarkers[] = {"Home",  "CharaProfile", "GachaResultA", "CharaSelectBig",
                            "CharaSelectSmall", "GachaResultB", "Combine", "StageSelect"};
  constexpr int last = 8 * kMarkerFrames - 1;
  AeModel m = NewModel(last);
  for (int k = 0; k < 8; ++k) {
    m.markers.emplace_back(k * kMarkerFrames, (k + 1) * kMarkerFrames - 1);
    m.marker_names.emplace_back(kMarkers[k]);
  }
  // One key at the first frame of each look. Position and size are both multiplied by the scale,
  // so the parts keep their arrangement around the tile's centre: a box at x -70 sits at -168 in
  // the Home look (2.4).
  auto layer = [&](const std::string& name, AeLayerKind kind, const std::string& sprite, Box b) {
    AeLayerDef l = Qv::AeMakeLayer(name, kind, 0, last, sprite);
    l.W = b.w;
    l.H = b.h;
    for (int k = 0; k < 8; ++k) {
      const float s = kScale[static_cast<size_t>(k)];
      l.frames.push_back(Qv::AeMake2d(k * kMarkerFrames, 0xFFFFFFFFu, b.x * s, b.y * s, b.w * s, 0, 0, b.h * s));
    }
    return l;
  };
  // Text is placed by the centre of its box, not by its lower left corner as the pictures are. The
  // layer height holds the unscaled text size; the scale of the look goes into XZ and XW instead.
  auto text = [&](const std::string& name, Box b, float size) {
    AeLayerDef l = Qv::AeMakeLayer(name, AeLayerKind::TEXT, 0, last);
    l.W = b.w;
    l.H = size;
    for (int k = 0; k < 8; ++k) {
      const float s = kScale[static_cast<size_t>(k)];
      AeFrameData f;
      f.Frame = k * kMarkerFrames;
      f.Color = Qv::ColorEx(0xFFFFFFFFu);
      f.XX = b.CenterX() * s;
      f.XY = b.CenterY() * s;
      f.XZ = s;
      f.XW = s;
      f.YX = 0.5f;
      f.YY = 0.5f;
      l.frames.push_back(f);
    }
    return l;
  };
  const Box full{-90, -90, 180, 180};
  m.layers.push_back(layer("IconBlue", AeLayerKind::BUTTON, "IconBlue", full));
  m.layers.push_back(layer("IconSilver", AeLayerKind::BUTTON, "IconSilver", full));
  m.layers.push_back(layer("IconGold", AeLayerKind::BUTTON, "IconGold", full));
  m.layers.push_back(layer("IconRainbow", AeLayerKind::BUTTON, "IconRainbow", full));
  m.layers.push_back(layer("CharaAE", AeLayerKind::AE, "", {-70, -50, 140, 120}));
  m.layers.push_back(layer("CharaPos", AeLayerKind::SPRITE, "Change", {-70, -50, 140, 120}));
  m.layers.push_back(layer("KPFrame", AeLayerKind::SPRITE, "KPFrame", {-86, -88, 172, 36}));
  // The two texts split the KPFrame in the middle: KPText has the left 86 units and MaxKPText the
  // right 86.
  m.layers.push_back(text("MaxKPText", {0, -88, 86, 36}, 22));
  m.layers.push_back(text("KPText", {-86, -88, 86, 36}, 22));
  m.layers.push_back(layer("LockClose", AeLayerKind::SPRITE, "LockClose", {40, 40, 44, 44}));
  m.layers.push_back(layer("ChangeButton", AeLayerKind::BUTTON, "Change", {30, 30, 60, 60}));
  m.layers.push_back(layer("SelectBlue", AeLayerKind::SPRITE, "SelectBlue", {-94, -94, 188, 188}));
  // Stars are 24 apart and 22 wide, starting at the left edge: Star1 at -88, Star4 at -16. Four is
  // also the highest rarity AddMaster lets through.
  for (int s = 4; s >= 1; --s)
    m.layers.push_back(layer("Star" + std::to_string(s), AeLayerKind::SPRITE, "Star",
                             {-88 + 24 * static_cast<float>(s - 1), 66, 22, 22}));
  m.layers.push_back(layer("New", AeLayerKind::SPRITE, "New", {-88, 36, 60, 26}));
  m.layers.push_back(layer("SelectBlack", AeLayerKind::SPRITE, "SelectBlack", full));
  m.layers.push_back(layer("SelectRed", AeLayerKind::SPRITE, "SelectRed", {-96, -96, 192, 192}));
  return Qv::AeWriter::Write(m);
}

// The count is only a switch: 1 or less gives the still, and a larger number gives the six-frame
// cycle whatever its value.
std::vector<uint8_t> CharaTypeAe(int parts) {
  // The character picture: one still, or a six-frame run cycle (the character's six run frames in order,
  // each held for five frames of the 30-frame loop). The tile's atlas is the file's; the game swaps in the
  // character's own sprites.
  constexpr int last = 29;
  constexpr Box kPicture{-150, -130, 300, 300};
  AeModel m = NewModel(last);
  if (parts <= 1) {
    m.layers.push_back(Still("load_00", AeLayerKind::SPRITE, "Change", kPicture, last));
  } else {
    // 30 / 6 = 5 frames each. Run frame k is visible from 5k to 5k + 4, so frame 0 shows on 0 to 4
    // and frame 5 on 25 to 29. The ranges touch without overlapping, so one picture is up at any
    // moment of the loop.
    constexpr int kHold = (last + 1) / 6;
    for (int layer = 0; layer < 6; ++layer) {
      const int k = 5 - layer;  // the game gives layer 5 - k the run frame k
      AeLayerDef l = Still("load_0" + std::to_string(k), AeLayerKind::SPRITE, "Change", kPicture, last);
      l.in_frame = k * kHold;
      l.out_frame = k * kHold + kHold - 1;
      m.layers.push_back(std::move(l));
    }
  }
  return Qv::AeWriter::Write(m);
}

// The bar across the top 100 units of the screen, y 440 to 540. The name frame and name button
// share one box, so the whole name field answers taps, and the plus beside the QV coins is inset
// by 10 in its button. QvCoinText ends at x 580, where that button begins.
std::vector<uint8_t> HeaderAe() {
  using namespace HeaderBar;
  constexpr int last = 59;
  AeModel m = NewModel(last);
  m.layers.push_back(Still("HomeBg", AeLayerKind::SPRITE, "HomeBg", {-960, 440, 1920, 100}, last));
  m.layers.push_back(Still("CustomButton", AeLayerKind::BUTTON, "MenuCustom", kOptions, last));
  m.layers.push_back(Still("PlayButton", AeLayerKind::BUTTON, "MenuPlay", kHelp, last));
  m.layers.push_back(Still("QvCoinFrame", AeLayerKind::SPRITE, "MenuQVCoin", {240, 450, 400, 80}, last));
  m.layers.push_back(Still("CoinFrame", AeLayerKind::SPRITE, "MenuCoin", {-420, 450, 400, 80}, last));
  m.layers.push_back(Still("NameFrame", AeLayerKind::SPRITE, "MenuUser", kName, last));
  m.layers.push_back(Still("QvCoinButton", AeLayerKind::BUTTON, "Button01", {580, 460, 60, 60}, last));
  m.layers.push_back(Still("QvCoinPlus", AeLayerKind::SPRITE, "Button01", {590, 470, 40, 40}, last));
  m.layers.push_back(Still("NameButton", AeLayerKind::BUTTON, "MenuUser", kName, last));
  m.layers.push_back(Still("NamePlus", AeLayerKind::SPRITE, "Button01", {-560, 470, 40, 40}, last));
  m.layers.push_back(Still("IconQVCoin", AeLayerKind::SPRITE, "IconQVCoin", {250, 460, 60, 60}, last));
  m.layers.push_back(Still("IconCoin", AeLayerKind::SPRITE, "IconCoin", {-410, 460, 60, 60}, last));
  m.layers.push_back(Caption("QvCoinText", {320, 450, 260, 80}, 44, last));
  m.layers.push_back(Caption("CoinText", {-340, 450, 300, 80}, 44, last));
  m.layers.push_back(Caption("NameText", {-900, 450, 340, 80}, 44, last));
  return Qv::AeWriter::Write(m);
}

// ---------------------------------------------------------------------------------------------------
// Packs and master data

namespace {

constexpr int kCharaKinds = 8;

// Kind 3 gives "Chara_00301". The kind is not padded, so the pattern keeps its length only for
// one-digit kinds; raising kCharaKinds past 9 would need padding here.
std::string CharaAtlasName(int32_t kind) {
  return "Chara_00" + std::to_string(kind) + "01";
}

}  // namespace

int32_t CharaAtlasOfKind(int32_t kind) {
  // The second modulo is there because % keeps the sign in C++. Kinds 1 to 8 map to 0 to 7, 9
  // wraps to 0, and 0 gives (-1 + 8) % 8 = 7. The result is added to the first id, so the eight
  // Chara ids have to be consecutive in the enum.
  const int32_t k = ((kind - 1) % kCharaKinds + kCharaKinds) % kCharaKinds;  // 0..7
  return static_cast<int32_t>(Id::Atlas::Chara_00101) + k;
}

// Every call builds all the files anew. Names repeat between groups (Home.bytes is both an atlas
// and a layout), so a file is identified by its group together with its id, not by its name alone.
std::vector<LoaderContent::AssetFile> AssetFiles() {
  using Asset::Group;
  auto ae = [](Id::Ae id) { return static_cast<int32_t>(id); };
  auto atlas = [](Id::Atlas id) { return static_cast<int32_t>(id); };
  std::vector<LoaderContent::AssetFile> files = {
      {Group::Atlas, atlas(Id::Atlas::Home), "Home.bytes", HomeAtlas()},
      {Group::Atlas, atlas(Id::Atlas::CharaIcon), "CharaIcon.bytes", CharaIconAtlas()},
      {Group::Atlas, atlas(Id::Atlas::Header), "Header.bytes", HeaderAtlas()},
      {Group::Ae, ae(Id::Ae::Home), "Home.bytes", HomeAe()},
      {Group::Ae, ae(Id::Ae::HomeStatus), "HomeStatus.bytes", HomeStatusAe()},
      {Group::Ae, ae(Id::Ae::Gauge), "Gauge.bytes", GaugeAe()},
      {Group::Ae, ae(Id::Ae::SkillGauge), "SkillGauge.bytes", SkillGaugeAe()},
      {Group::Ae, ae(Id::Ae::CharaSelect), "CharaSelect.bytes", CharaSelectAe()},
      {Group::Ae, ae(Id::Ae::CharaIcon), "CharaIcon.bytes", CharaIconAe()},
      {Group::Ae, ae(Id::Ae::CharaTypeA), "CharaTypeA.bytes", CharaTypeAe(1)},
      {Group::Ae, ae(Id::Ae::CharaTypeB), "CharaTypeB.bytes", CharaTypeAe(6)},
      {Group::Ae, ae(Id::Ae::CharaTypeC), "CharaTypeC.bytes", CharaTypeAe(6)},
      {Group::Ae, ae(Id::Ae::Header), "Header.bytes", HeaderAe()},
  };
  // Kinds count from 1 while the tints count from 0, hence kind - 1.
  for (int32_t kind = 1; kind <= kCharaKinds; ++kind) {
    files.push_back({Group::Atlas, CharaAtlasOfKind(kind), CharaAtlasName(kind) + ".bytes",
                     CharaAtlas(CharaAtlasName(kind), kind - 1)});
  }
  return files;
}

// Edits the master tables in place and can be run again on its own output with the same result.
// Rows have to be JSON objects, as value() throws on anything else. A missing Chara table is
// skipped, and the texts are still handled.
void AddMaster(nlohmann::ordered_json& root) {
  if (root.contains("Chara") && root["Chara"].is_array()) {
    for (auto& row : root["Chara"]) {
      // A row without a kind counts as kind 1. The atlas is overwritten even if the row already
      // had one, so it points to an atlas that AssetFiles supplies.
      row["atlas"] = CharaAtlasOfKind(row.value("chara_kind", 1));
      // The tile frames come in four rarities.
      if (row.value("rarity", 1) > 4) row["rarity"] = 4;
    }
  }
  // Texts by id, Japanese first. Both languages have to use the same numbering: {0} coins held,
  // {1} cost, {2} slots added, {3} old limit, {4} new limit.
  const std::map<int, std::pair<const char*, const char*>> texts = {
      {100,
       {"キャラクター枠を拡張しますか？\n所持コイン：{0}　消費コイン：{1}\n拡張数：{2}（{3} → {4}）",
        "Extend the character slots?\nCoins held: {0}  Cost: {1}\nSlots: +{2} ({3} -> {4})"}},
  };
  if (!root.contains("TextSystem") || !root["TextSystem"].is_array()) return;
  auto& rows = root["TextSystem"];
  for (const auto& [id, t] : texts) {
    bool found = false;
    // Does not stop at the first match, so duplicates of an id all get the new text. Other fields
    // of a row are kept.
    for (auto& row : rows) {
      if (row.value("id", -1) != id) continue;
      row["ja"] = t.first;
      row["en"] = t.second;
      found = true;
    }
    // Appending waits until the loop over the rows has ended, because push_back may reallocate the
    // array and invalidate the iterators in use.
    if (!found) rows.push_back(nlohmann::ordered_json{{"id", id}, {"ja", t.first}, {"en", t.second}});
  }
}

}  // namespace HomeContent

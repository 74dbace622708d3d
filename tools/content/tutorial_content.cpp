/*
 * Builds the tutorial's atlas, its layouts and its assembled scripts as asset records. AssetFiles
 * ties the rest together: it packs the atlas, the veil, the talk window and the button highlights,
 * then turns each entry of Sources into bytes through Script. The layouts refer to pictures by
 * name, so a name used in them has to occur in kSprites. Pictures and layouts are made from code
 * alone, while the scripts are read from disk at run time; one that fails is left out and reported
 * through error.
 */
#include "tools/content/tutorial_content.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "data/ids/resource_id.h"
#include "framework/ae/ae_model.h"
#include "framework/ae/ae_writer.h"
#include "tools/content/app_title_content.h"
#include "tools/content/home_content.h"
#include "tools/content/placeholder_art.h"
#include "tools/content/run2_content.h"
#include "tools/content/tutorial_script_asm.h"

#ifndef QV_TUTORIAL_SCRIPT_DIR
// A relative default, resolved against the working directory: unless the build defines another
// path, the program has to start in the directory that holds tools.
#define QV_TUTORIAL_SCRIPT_DIR "tools/content/tutorial"
#endif

namespace TutorialContent {

namespace {

using Qv::AeLayerKind;
using Qv::AeModel;
using AppTitleContent::Caption;
using AppTitleContent::Still;
using UiContent::NewModel;

// Number of the last frame, so the layouts have 60 frames; the layers get the same value and last
// as long as their layout.
constexpr int kLast = 59;

// In the sprite order of AtlasId::Tutorial.
const char* const kSprites[] = {"Arrow",    "BackButton", "Black",      "ButtonClose", "ButtonDraw", "Chara",
                                "Dialog",   "Eleven",     "Frame",      "FrameWhite",  "GachaBotton", "GoldCoin",
                                "MenuGacha", "MenuHome",  "Once",       "Start",       "QVcoin",     "TalkFrame",
                                "TapIcon",  "tutorial_01", "tutorial_02", "tutorial_03", "tutorial_04", "tutorial_05",
                                "tutorial_06", "tutorial_07", "tutorial_08", "tutorial_09"};

}  // namespace

std::vector<uint8_t> TutorialAtlas() {
  std::vector<PlaceholderArt::Cell> cells;
  int i = 0;
  for (const char* name : kSprites) {
    const std::string n = name;
    // The veil darkens without hiding; the highlight copies of buttons are see-through.
    if (n == "Black") {
      // Alpha 110 of 255 covers about 43 percent.
      cells.push_back({n, {110, 0, 0, 0}});
    } else if (n == "ButtonDraw") {
      // The free draw's highlight: a button of its own over the gacha's, worded by the script (無料).
      PlaceholderArt::Cell free_draw{n, {255, 225, 120, 40}};
      // Opaque, unlike the other highlights, so the word of the button below does not show
      // through.
      free_draw.worded_by_game = true;
      cells.push_back(free_draw);
    } else if (n == "GachaBotton" || n == "Start" || n == "BackButton" || n == "ButtonClose" ||
               n == "MenuGacha" || n == "MenuHome") {
      cells.push_back({n, {90, 255, 230, 120}});
    } else {
      cells.push_back({n, PlaceholderArt::Tint(i)});
    }
    // Counts the specially coloured sprites too, so a tint depends on the position in kSprites and
    // not on the branches above.
    ++i;
  }
  return PlaceholderArt::LabelledAtlas(cells);
}

std::vector<uint8_t> FilterAe() {
  AeModel m = NewModel(kLast);
  // Covers x -960 to 960 and y -540 to 540, the full 1920 x 1080 around the origin.
  m.layers.push_back(Still("Black", AeLayerKind::SPRITE, "Black", {-960, -540, 1920, 1080}, kLast));
  return Qv::AeWriter::Write(m);
}

std::vector<uint8_t> WindowAe() {
  AeModel m = NewModel(kLast);
  // Everything but ImagePos is placed relative to this box and moves with it. The caption is inset
  // by 40 on each side, so the box has to be more than 80 wide and high.
  const Box t = kTalk;
  m.layers.push_back(Still("FrameBR", AeLayerKind::SPRITE, "Frame", {t.x + t.w - 40, t.y, 40, 40}, kLast));
  m.layers.push_back(Still("FrameBL", AeLayerKind::SPRITE, "Frame", {t.x, t.y, 40, 40}, kLast));
  m.layers.push_back(Still("FrameTR", AeLayerKind::SPRITE, "Frame", {t.x + t.w - 40, t.y + t.h - 40, 40, 40}, kLast));
  m.layers.push_back(Still("FrameTL", AeLayerKind::SPRITE, "Frame", {t.x, t.y + t.h - 40, 40, 40}, kLast));
  m.layers.push_back(Still("TapIcon", AeLayerKind::SPRITE, "TapIcon", {t.x + t.w - 120, t.y + 20, 80, 80}, kLast));
  // Stands outside the window, its right edge touching the window's left one.
  m.layers.push_back(Still("Chara", AeLayerKind::SPRITE, "Chara", {t.x - 260, t.y, 260, 300}, kLast));
  m.layers.push_back(Still("TalkFrame", AeLayerKind::SPRITE, "TalkFrame", t, kLast));
  m.layers.push_back(Caption("Text", {t.x + 40, t.y + 40, t.w - 80, t.h - 80}, 48, kLast));
  m.layers.push_back(Still("ImagePos", AeLayerKind::SPRITE, "tutorial_01", {-500, -300, 1000, 700}, kLast));
  return Qv::AeWriter::Write(m);
}

// Places the 100 x 100 arrow 10 away from the button, centred on the side it stands at. y grows
// upwards, so ABOVE adds the button's height.
Box ArrowBox(const Box& b, ArrowSide side) {
  constexpr float kSize = 100, kGap = 10;
  if (side == ArrowSide::ABOVE) return {b.CenterX() - kSize / 2, b.y + b.h + kGap, kSize, kSize};
  // Keeps the arrow on the screen, whose left edge is -960: a button at x -900 would put it at
  // -1010, so it moves to -960 and overlaps the button by 40.
  return {std::max(-960.0f, b.x - kSize - kGap), b.CenterY() - kSize / 2, kSize, kSize};
}

// A highlight over a button of the screen below: a ring around it, or, where the script writes the
// button's word (the free draws), a button of its own that carries that word in place of the one below.
std::vector<uint8_t> HighlightAe(const Box& b, bool with_text, ArrowSide side) {
  AeModel m = NewModel(kLast);
  m.layers.push_back(Still("Button", AeLayerKind::BUTTON, with_text ? "ButtonDraw" : "GachaBotton", b, kLast));
  m.layers.push_back(Still("Arrow", AeLayerKind::SPRITE, "Arrow", ArrowBox(b, side), kLast));
  if (with_text) m.layers.push_back(Caption("Text", b, 40, kLast));
  return Qv::AeWriter::Write(m);
}

std::vector<Source> Sources() {
  const char* names[] = {"Tutorial_Script01_Home01", "Tutorial_Script02_Gacha01",     "Tutorial_Script03_Home02",
                         "Tutorial_Script04_InGame01", "Tutorial_Script05_Home03",    "Tutorial_Script06_Gacha02",
                         "Tutorial_Script07_Home04",  "Tutorial_Script08_CharaCombine"};
  std::vector<Source> out;
  // The position in names gives the id, 1 to 8, under which the script is packed; a name inserted
  // in the middle renumbers those after it.
  for (int i = 0; i < 8; ++i)
    out.push_back({i + 1, names[i], std::string(QV_TUTORIAL_SCRIPT_DIR) + "/" + names[i] + ".tuto"});
  return out;
}

// Reads and assembles one script. Failure is told by an empty result, with the path and the reason
// in error unless that is null.
std::vector<uint8_t> Script(const Source& s, std::string* error) {
  std::ifstream in(s.path, std::ios::binary);
  if (!in) {
    if (error != nullptr) *error = s.path + ": cannot be read";
    return {};
  }
  // The extra parentheses around the first iterator matter: without them this line would declare a
  // function.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ScriptAsm::Result r = ScriptAsm::Assemble(text);
  if (!r.ok) {
    if (error != nullptr) *error = s.path + ": " + r.error;
    return {};
  }
  return r.bytes;
}

std::vector<LoaderContent::AssetFile> AssetFiles(std::string* error) {
  using Asset::Group;
  auto ae = [](Id::Ae id) { return static_cast<int32_t>(id); };
  using HomeContent::Detail::kAction;
  using HomeContent::MainPage::kGacha;
  std::vector<LoaderContent::AssetFile> files = {
      {Group::Atlas, static_cast<int32_t>(Id::Atlas::Tutorial), "Tutorial.bytes", TutorialAtlas()},
      {Group::Ae, ae(Id::Ae::TutoFilter), "TutoFilter.bytes", FilterAe()},
      {Group::Ae, ae(Id::Ae::TutoWindow), "TutoWindow.bytes", WindowAe()},
      {Group::Ae, ae(Id::Ae::TutoHome01), "TutoHome01.bytes", HighlightAe(kGacha, false)},
      {Group::Ae, ae(Id::Ae::TutoMainGameStart), "TutoMainGameStart.bytes", HighlightAe(kAction, false)},
      {Group::Ae, ae(Id::Ae::TutoResultHome), "TutoResultHome.bytes",
       HighlightAe(Run2Content::kResultBack, false, ArrowSide::ABOVE)},
      {Group::Ae, ae(Id::Ae::TutoGachaSelect01), "TutoGachaSelect01.bytes", HighlightAe(kGachaDraw, true)},
      {Group::Ae, ae(Id::Ae::TutoGachaSelect02), "TutoGachaSelect02.bytes",
       HighlightAe(kGachaGoldDraw, true)},
      {Group::Ae, ae(Id::Ae::TutoGachaCheck), "TutoGachaCheck.bytes", HighlightAe(kGachaCheckOk, false)},
      {Group::Ae, ae(Id::Ae::TutoGachaResult), "TutoGachaResult.bytes",
       HighlightAe(kGachaResultClose, false)},
      {Group::Ae, ae(Id::Ae::TutoGachaHomeBack), "TutoGachaHomeBack.bytes",
       HighlightAe(kGachaHomeBack, false)},
  };
  for (const Source& s : Sources()) {
    std::string why;
    std::vector<uint8_t> bytes = Script(s, &why);
    if (bytes.empty()) {
      // Appends one line per failed script and carries on, so a single call reports them all. The
      // list is returned either way; the caller has to look at error to learn that it is
      // incomplete.
      if (error != nullptr) *error += why + "\n";
      continue;
    }
    files.push_back({Group::Bytes, s.id, s.name + ".bytes", std::move(bytes)});
  }
  return files;
}

}  // namespace TutorialContent

/*
 * Builds the title atlas, the title animation and four panel animations as byte vectors, and
 * patches the text rows that go with them. A panel starts from PanelBase, which lays down the
 * markers and layers 0 to 4; the builder then appends its own layers and serialises the model with
 * AeWriter. A layer's index is its place in the push order, so the order of the helper calls is
 * part of the contract with the game's ids. AssetFiles runs the builders and pairs each result
 * with its group and slot. FlatAtlas also serves other scenes with their own picture tables.
 */
#include "tools/content/app_title_content.h"

#include <array>
#include <span>
#include <string>
#include <utility>

#include "data/ids/resource_id.h"
#include "framework/ae/ae_model.h"
#include "framework/ae/ae_writer.h"
#include "tools/content/placeholder_art.h"

namespace AppTitleContent {

namespace {

using Qv::AeFrameData;
using Qv::AeLayerDef;
using Qv::AeLayerKind;
using Qv::AeModel;
using UiContent::NewModel;

// Side of the stored frame in pixels; the flat colour needs no more, and the size on screen comes
// from the layer's box.
constexpr int kCell = 4;

// In the sprite order of the shipped atlas (AtlasId::Title), then the development art's own.
constexpr std::array<Picture, 20> kPictures = {{
    {"Area", {0, 255, 255, 255}},
    {"Black", {160, 0, 0, 0}, 1920, 1080, 24},
    {"CacheButton", {255, 120, 120, 200}},
    {"CacheButtonOn", {255, 90, 90, 160}},
    {"DownloadButton", {255, 120, 200, 120}},
    {"DownloadButtonOn", {255, 90, 160, 90}},
    {"InquiryButton", {255, 200, 200, 120}},
    {"InquiryButtonOn", {255, 160, 160, 90}},
    {"NegativeButton", {255, 150, 60, 40}},
    {"PositiveButton", {255, 40, 150, 60}},
    {"Select1Button", {255, 60, 120, 200}},
    {"Select2Button", {255, 200, 120, 60}},
    {"Kelmo2Title", {255, 250, 250, 250}, 1000, 300},
    {"TakeOverButton", {255, 200, 120, 200}},
    {"TakeOverButtonOn", {255, 160, 90, 160}},
    {"TitleBg", {255, 40, 80, 140}, 1920, 1080, 16},
    {"TouchScreen", {255, 255, 230, 120}, 600, 80},
    {"TouchScreenOn", {255, 230, 200, 90}, 600, 80},
    {"Win", {230, 20, 30, 60}, 600, 350, 24},
    // after the shipped order: the text fields' box, lighter than the window and framed, so a player sees
    // where to tap and type
    {"InputField", {255, 70, 95, 160}, 800, 100},
}};

}  // namespace

namespace {

// Frame numbers are inclusive, so three markers of 10 frames end at 3 * 10 - 1 = 29.
constexpr int kPanelLast = 3 * kPanelMarkerFrames - 1;

// Out, Loop, In, in that order, each kPanelMarkerFrames long; layers 0-4 the dimmer and the window.
AeModel PanelBase() {
  AeModel m = NewModel(kPanelLast);
  const char* names[] = {"Out", "Loop", "In"};
  for (int i = 0; i < 3; ++i) {
    // Both ends are inclusive and the ranges touch without overlapping: Out is 0..9, Loop 10..19,
    // In 20..29. The range and its name go into parallel lists, so they must be added in pairs.
    m.markers.emplace_back(i * kPanelMarkerFrames, (i + 1) * kPanelMarkerFrames - 1);
    m.marker_names.emplace_back(names[i]);
  }
  constexpr Box kScreen{-960, -540, 1920, 1080};
  constexpr Box kWin{-600, -350, 1200, 700};
  // Height of the window's bottom strip. With y up, the lower pieces cover -350..-300 and the
  // upper ones -300..350, split left and right at x = 0, so the four tile the window with no gap
  // or overlap. That matters because "Win" is partly transparent and an overlap would show darker.
  constexpr float c = 50;
  m.layers.push_back(Still("Black", AeLayerKind::SPRITE, "Black", kScreen, kPanelLast));
  m.layers.push_back(Still("WindowRB", AeLayerKind::SPRITE, "Win",
                           {kWin.x + kWin.w / 2, kWin.y, kWin.w / 2, c}, kPanelLast));
  m.layers.push_back(
      Still("WindowLB", AeLayerKind::SPRITE, "Win", {kWin.x, kWin.y, kWin.w / 2, c}, kPanelLast));
  m.layers.push_back(Still("WindowRT", AeLayerKind::SPRITE, "Win",
                           {kWin.x + kWin.w / 2, kWin.y + c, kWin.w / 2, kWin.h - c}, kPanelLast));
  m.layers.push_back(Still("WindowLT", AeLayerKind::SPRITE, "Win",
                           {kWin.x, kWin.y + c, kWin.w / 2, kWin.h - c}, kPanelLast));
  return m;
}

// NoButton 5, NoText 6, YesButton 7, YesText 8.
void NoYes(AeModel& m) {
  // These indices hold when this runs straight after PanelBase, whose five layers take 0 to 4.
  // Each caption reuses its button's box, so text and button move together.
  m.layers.push_back(Still("NoButton", AeLayerKind::BUTTON, "NegativeButton", kPanelNo, kPanelLast));
  m.layers.push_back(Caption("NoText", kPanelNo, 44, kPanelLast));
  m.layers.push_back(Still("YesButton", AeLayerKind::BUTTON, "PositiveButton", kPanelYes, kPanelLast));
  m.layers.push_back(Caption("YesText", kPanelYes, 44, kPanelLast));
}

// A text field: a framed box of its own (the player must see where to tap), its text and its label above.
void Field(AeModel& m, const std::string& name, const Box& b) {
  // Adds three consecutive layers, so a second field starts three indices later. The label takes
  // the 50 units above the box: for kFieldLower that is y 0..50, which leaves 50 free below
  // kFieldUpper at y 100.
  m.layers.push_back(Still(name, AeLayerKind::BUTTON, "InputField", b, kPanelLast));
  m.layers.push_back(Caption(name + "Text", b, 44, kPanelLast));
  m.layers.push_back(Caption(name + "TextLabel", {b.x, b.y + b.h, b.w, 50}, 36, kPanelLast));
}

}  // namespace

std::vector<uint8_t> FlatAtlas(std::span<const Picture> pictures) {
  std::vector<PlaceholderArt::Cell> cells;
  // Output order follows the input order, which fixes the sprite indices. Names must not be null,
  // because a string_view is made from each; comparing through it tests the characters, where
  // comparing the raw pointers would test addresses. The one excluded picture is drawn without its
  // name.
  for (const Picture& p : pictures)
    cells.push_back({.name = p.name,
                     .argb = p.argb,
                     .w = kCell,
                     .h = kCell,
                     .shown_w = p.shown_w,
                     .shown_h = p.shown_h,
                     .show_name = std::string_view(p.name) != "Kelmo2Title",
                     .text_px = p.text_px});
  return PlaceholderArt::LabelledAtlas(cells);
}

std::vector<uint8_t> TitleAtlas() {
  return FlatAtlas(kPictures);
}

std::vector<uint8_t> TitleAe() {
  AeModel m = NewModel(kTitleFrames);
  const int last = kTitleFrames;
  m.layers.push_back(Still("TitleBg", AeLayerKind::SPRITE, "TitleBg", {-960, -540, 1920, 1080}, last));
  m.layers.push_back(Still("TouchScreen", AeLayerKind::SPRITE, "TouchScreen", {-300, -350, 600, 80}, last));
  m.layers.push_back(Still("Kelmo2Title", AeLayerKind::SPRITE, "Kelmo2Title", {-500, 0, 1000, 300}, last));
  // "Area" has alpha 0, so this full-screen button is invisible. The four visible buttons pushed
  // later lie inside its box.
  m.layers.push_back(Still("Tap", AeLayerKind::BUTTON, "Area", kTitleTap, last));
  m.layers.push_back(Caption("ResourceText", {-900, -520, 500, 40}, 32, last));
  m.layers.push_back(Caption("AppliText", {-900, -470, 500, 40}, 32, last));
  m.layers.push_back(Caption("UserIDText", {300, -520, 600, 40}, 32, last));
  m.layers.push_back(Still("TakeOverButton", AeLayerKind::BUTTON, "TakeOverButton", kTitleTakeOver, last));
  m.layers.push_back(Still("DownloadButton", AeLayerKind::BUTTON, "DownloadButton", kTitleDownload, last));
  m.layers.push_back(Still("CacheButton", AeLayerKind::BUTTON, "CacheButton", kTitleCache, last));
  m.layers.push_back(Still("InquiryButton", AeLayerKind::BUTTON, "InquiryButton", kTitleInquiry, last));
  return Qv::AeWriter::Write(m);
}

// Does not call NoYes, so its own layers start at index 5: the take-over pair is 5 and 6, the
// sign-up pair 7 and 8, and the guide text 9.
std::vector<uint8_t> UserSettingAe() {
  AeModel m = PanelBase();
  m.layers.push_back(
      Still("TakeOverButton", AeLayerKind::BUTTON, "Select2Button", kSelectTakeOver, kPanelLast));
  m.layers.push_back(Caption("TakeOverText", kSelectTakeOver, 44, kPanelLast));
  m.layers.push_back(Still("SignUpButton", AeLayerKind::BUTTON, "Select1Button", kSelectSignUp, kPanelLast));
  m.layers.push_back(Caption("SignUpText", kSelectSignUp, 44, kPanelLast));
  m.layers.push_back(Caption("GuideText", {-500, 150, 1000, 80}, 44, kPanelLast));
  return Qv::AeWriter::Write(m);
}

std::vector<uint8_t> SignUpAe() {
  AeModel m = PanelBase();
  NoYes(m);
  // After NoYes ends at 8, the field's box, text and label become layers 9, 10 and 11.
  Field(m, "UserName", kFieldUpper);
  return Qv::AeWriter::Write(m);
}

std::vector<uint8_t> TakeOverAe() {
  AeModel m = PanelBase();
  NoYes(m);
  // The lower field goes first and takes layers 9 to 11, the upper one 12 to 14; swapping the
  // calls would swap their indices, though the screen would look the same.
  Field(m, "Password", kFieldLower);
  Field(m, "UserId", kFieldUpper);
  return Qv::AeWriter::Write(m);
}

std::vector<uint8_t> OutputAe() {
  AeModel m = PanelBase();
  NoYes(m);
  Field(m, "Password2", kFieldLower);
  Field(m, "Password1", kFieldUpper);
  return Qv::AeWriter::Write(m);
}

// Edits rows in place, and running it twice gives the same result as once. Elements must be JSON
// objects, since value() throws on other types.
void ApplyMasterTexts(nlohmann::ordered_json& rows) {
  struct Row {
    int id;
    const char* ja;
    const char* en;
  };
  static constexpr Row kRows[] = {
      {6, "引き継ぎID：{0}", "Transfer ID: {0}"},
      {19, "「{0}」でよろしいですか？", "Use the name \"{0}\"?"},
      {20, "{0}さんのデータを引き継ぎますか？", "Take over the data of {0}?"},
      {25, "引き継ぎIDを発行しました\nID：{0}\nパスワード：{1}", "The transfer ID has been issued\nID: {0}\nPassword: {1}"},
  };
  for (const Row& r : kRows) {
    bool found = false;
    // There is no break, so duplicate rows with the same id are all updated. A row without an id
    // reads as -1, which matches none of the table's ids and is left as it was. Other keys of a
    // matching row are kept.
    for (auto& row : rows) {
      if (row.value("id", -1) != r.id) continue;
      row["ja"] = r.ja;
      row["en"] = r.en;
      found = true;
    }
    // An id that is absent is appended at the end, so an empty array ends up with all four rows.
    if (!found) rows.push_back(nlohmann::ordered_json{{"id", r.id}, {"ja", r.ja}, {"en", r.en}});
  }
}

// "Title.bytes" appears twice; the group tells the atlas from the animation. Everything is built
// anew on each call.
std::vector<LoaderContent::AssetFile> AssetFiles() {
  auto ae = [](Id::Ae id) { return static_cast<int32_t>(id); };
  return {
      {Asset::Group::Atlas, static_cast<int32_t>(Id::Atlas::Title), "Title.bytes", TitleAtlas()},
      {Asset::Group::Ae, ae(Id::Ae::Title), "Title.bytes", TitleAe()},
      {Asset::Group::Ae, ae(Id::Ae::UserSetting), "UserSetting.bytes", UserSettingAe()},
      {Asset::Group::Ae, ae(Id::Ae::SignUp), "SignUp.bytes", SignUpAe()},
      {Asset::Group::Ae, ae(Id::Ae::TakeOver), "TakeOver.bytes", TakeOverAe()},
      {Asset::Group::Ae, ae(Id::Ae::Output), "Output.bytes", OutputAe()},
  };
}

}  // namespace AppTitleContent

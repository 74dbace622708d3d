#include "tools/content/ui_content.h"

#include <array>
#include <utility>

#include "framework/ae/ae_model.h"
#include "framework/ae/ae_writer.h"
#include "platform/io/files.h"
#include "tools/content/placeholder_art.h"

namespace UiContent {

namespace {

using Qv::AeFrameData;
using Qv::AeLayerDef;
using Qv::AeLayerKind;
using Qv::AeModel;

constexpr float kCell = 4;  // every placeholder picture is a 4 x 4 frame, stretched over its box

struct Picture {
  const char* name;
  std::array<uint8_t, 4> argb;
  float shown_w, shown_h;  // the size it is drawn at, for its label's layout
};

// In the sprite order of the shipped atlas.
constexpr std::array<Picture, 4> kWindowPictures = {{
    {"Btn_Negative", {255, 150, 60, 40}, 300, 100},
    {"Btn_Positive", {255, 40, 150, 60}, 300, 100},
    {"SysWin", {230, 20, 30, 60}, 1200, 700},
    {"SysWin7", {255, 200, 200, 220}, 50, 50},
}};

template <size_t N>
std::vector<uint8_t> FlatAtlas(const std::array<Picture, N>& pics) {
  std::vector<PlaceholderArt::Cell> cells;
  for (const Picture& p : pics)
    cells.push_back({.name = p.name, .argb = p.argb, .w = kCell, .h = kCell, .shown_w = p.shown_w, .shown_h = p.shown_h});
  return PlaceholderArt::LabelledAtlas(cells);
}

void FrameParts(AeModel& m, int last) {
  const Box& f = kFrame;
  constexpr float c = 50;
  m.layers.push_back(Still("SysWin_Bk", AeLayerKind::SPRITE, "SysWin", f, last));
  m.layers.push_back(Still("SysWin_RB", AeLayerKind::SPRITE, "SysWin7", {f.x + f.w - c, f.y, c, c}, last));
  m.layers.push_back(Still("SysWin_LB", AeLayerKind::SPRITE, "SysWin7", {f.x, f.y, c, c}, last));
  m.layers.push_back(
      Still("SysWin_RT", AeLayerKind::SPRITE, "SysWin7", {f.x + f.w - c, f.y + f.h - c, c, c}, last));
  m.layers.push_back(Still("SysWin_LT", AeLayerKind::SPRITE, "SysWin7", {f.x, f.y + f.h - c, c, c}, last));
}

bool Put(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  if (Platform::Files::AtomicWrite(path, bytes)) return true;
  if (error != nullptr) *error = "cannot write " + path;
  return false;
}

}  // namespace

AeModel NewModel(int last) {
  AeModel m;
  m.header = "Qv1.21 ";
  m.last_frame = last;
  return m;
}

AeLayerDef Still(const std::string& name, AeLayerKind kind, const std::string& sprite, const Box& b, int last,
                 uint32_t color) {
  AeLayerDef l = Qv::AeMakeLayer(name, kind, 0, last, sprite);
  l.W = b.w;
  l.H = b.h;
  l.frames.push_back(Qv::AeMake2d(0, color, b.x, b.y, b.w, 0, 0, b.h));
  return l;
}

AeLayerDef Caption(const std::string& name, const Box& b, float size, int last) {
  AeLayerDef l = Qv::AeMakeLayer(name, AeLayerKind::TEXT, 0, last);
  l.W = b.w;
  l.H = size;   // font size
  l.align = 0;  // centred
  AeFrameData f;
  f.Frame = 0;
  f.Color = Qv::ColorEx(0xFFFFFFFFu);
  f.XX = b.CenterX();
  f.XY = b.CenterY();
  f.XZ = 1;
  f.XW = 1;
  // The block's pivot runs from -1 (left, bottom) through 0 (centre) to 1: the centre of the block sits
  // on the box's centre.
  f.YX = 0;
  f.YY = 0;
  l.frames.push_back(f);
  return l;
}

std::vector<uint8_t> SysWindowAtlas() {
  return FlatAtlas(kWindowPictures);
}

std::vector<uint8_t> SysWindow01() {
  AeModel m = NewModel(kWindowFrames);
  FrameParts(m, kWindowFrames);
  m.layers.push_back(Still("ButtonNo", AeLayerKind::BUTTON, "Btn_Negative", kButtonNo, kWindowFrames));
  m.layers.push_back(Still("ButtonYes", AeLayerKind::BUTTON, "Btn_Positive", kButtonYes, kWindowFrames));
  m.layers.push_back(Caption("TextNo", kButtonNo, 48, kWindowFrames));
  m.layers.push_back(Caption("TextYes", kButtonYes, 48, kWindowFrames));
  m.layers.push_back(Caption("MainText", kMainText, 44, kWindowFrames));
  return Qv::AeWriter::Write(m);
}

std::vector<uint8_t> SysWindow02() {
  AeModel m = NewModel(kWindowFrames);
  FrameParts(m, kWindowFrames);
  m.layers.push_back(Still("ButtonOk", AeLayerKind::BUTTON, "Btn_Positive", kButtonOk, kWindowFrames));
  m.layers.push_back(Caption("TextOk", kButtonOk, 48, kWindowFrames));
  m.layers.push_back(Caption("MainText", kMainText, 44, kWindowFrames));
  return Qv::AeWriter::Write(m);
}

std::vector<uint8_t> TouchEffectAtlas() {
  // Rings with a clear middle: the ripple spreads over what was tapped (a typed name, a button's word)
  // without hiding it.
  constexpr std::array<Picture, 2> pics = {{
      {"Circle", {200, 255, 255, 255}, 100, 100},
      {"Ripple", {160, 180, 220, 255}, 100, 100},
  }};
  std::vector<PlaceholderArt::Cell> cells;
  for (const Picture& p : pics)
    cells.push_back({.name = p.name,
                     .argb = p.argb,
                     .w = kCell,
                     .h = kCell,
                     .shown_w = p.shown_w,
                     .shown_h = p.shown_h,
                     .look = {DrawnArt::Figure::RING}});
  return PlaceholderArt::LabelledAtlas(cells);
}

namespace {

// A centred ring that grows from `from` to `to` times kRippleSize while fading out; it starts half
// transparent so that a tap on a field or a button never hides what is written there.
AeLayerDef Ripple(const std::string& name, const std::string& sprite, float from, float to, int start) {
  AeLayerDef l = Qv::AeMakeLayer(name, AeLayerKind::SPRITE, start, kRippleFrames, sprite);
  l.W = kRippleSize;
  l.H = kRippleSize;
  constexpr int kSteps = 4;
  for (int k = 0; k <= kSteps; ++k) {
    const int f = start + (kRippleFrames - start) * k / kSteps;
    const float t = static_cast<float>(k) / kSteps;
    const float s = kRippleSize * (from + (to - from) * t);
    const auto a = static_cast<uint32_t>(128.0f * (1.0f - t));
    l.frames.push_back(Qv::AeMake2d(f, 0xFFFFFF00u | a, -s / 2, -s / 2, s, 0, 0, s));
  }
  return l;
}

}  // namespace

std::vector<uint8_t> TouchEffectAe() {
  AeModel m = NewModel(kRippleFrames);
  // Layers in the shipped order: Perticle, Circle, Ripple2, Ripple.
  m.layers.push_back(Ripple("Perticle", "Circle", 0.1f, 0.3f, 0));
  m.layers.push_back(Ripple("Circle", "Circle", 0.2f, 0.6f, 0));
  m.layers.push_back(Ripple("Ripple2", "Ripple", 0.3f, 1.2f, 4));
  m.layers.push_back(Ripple("Ripple", "Ripple", 0.25f, 1.0f, 0));
  return Qv::AeWriter::Write(m);
}

bool WritePackage(const std::string& assets_dir, std::string* error) {
  const std::string ae = assets_dir + "/PkgAe";
  const std::string atlas = assets_dir + "/PkgAtlas";
  if (!Platform::Files::CreateDirectories(ae) || !Platform::Files::CreateDirectories(atlas)) {
    if (error != nullptr) *error = "cannot create " + assets_dir;
    return false;
  }
  return Put(ae + "/SysWindow_01.bytes", SysWindow01(), error) &&
         Put(ae + "/SysWindow_02.bytes", SysWindow02(), error) &&
         Put(ae + "/TouchEffect.bytes", TouchEffectAe(), error) &&
         Put(atlas + "/SysWindow.bytes", SysWindowAtlas(), error) &&
         Put(atlas + "/TouchEffect.bytes", TouchEffectAtlas(), error);
}

}  // namespace UiContent

#pragma once
// Development package resources of the system windows and the tap effect: the two window animations,
// their atlas, the ripple animation and its atlas, with the layer layout the game's code expects.
// Placeholder pictures (flat colours).

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ae/ae_model.h"

namespace UiContent {

// Boxes in virtual pixels relative to the animation's position: lower-left corner and size.
struct Box {
  float x, y, w, h;
  float CenterX() const { return x + w / 2; }
  float CenterY() const { return y + h / 2; }
};

inline constexpr Box kFrame{-600, -350, 1200, 700};
inline constexpr Box kButtonOk{-150, -300, 300, 100};  // one-button window
inline constexpr Box kButtonNo{-450, -300, 300, 100};  // two-button window, left
inline constexpr Box kButtonYes{150, -300, 300, 100};  // two-button window, right
inline constexpr Box kMainText{-500, -150, 1000, 400};
inline constexpr int kWindowFrames = 30;  // last frame of the window animations
inline constexpr int kRippleFrames = 24;  // last frame of the ripple
inline constexpr float kRippleSize = 160;

// The pieces every development Ae file is made of (the window, title, home, run and tutorial files).
// An empty model of the format's version, frames 0 to last.
Qv::AeModel NewModel(int last);
// A layer showing `sprite` over the box for frames 0 to last, in `color` (RGBA).
Qv::AeLayerDef Still(const std::string& name, Qv::AeLayerKind kind, const std::string& sprite, const Box& b,
                     int last, uint32_t color = 0xFFFFFFFFu);
// A centred text layer over the box, `size` tall, for frames 0 to last.
Qv::AeLayerDef Caption(const std::string& name, const Box& b, float size, int last);

// "PkgAtlas/SysWindow": Btn_Negative, Btn_Positive, SysWin, SysWin7.
std::vector<uint8_t> SysWindowAtlas();
// "PkgAe/SysWindow_01": 0-4 frame parts, 5 ButtonNo, 6 ButtonYes, 7 TextNo, 8 TextYes, 9 MainText.
std::vector<uint8_t> SysWindow01();
// "PkgAe/SysWindow_02": 0-4 frame parts, 5 ButtonOk, 6 TextOk, 7 MainText.
std::vector<uint8_t> SysWindow02();
// "PkgAtlas/TouchEffect": Circle, Ripple.
std::vector<uint8_t> TouchEffectAtlas();
// "PkgAe/TouchEffect": layers Perticle, Circle, Ripple2, Ripple that grow and fade, centred on the
// player's position.
std::vector<uint8_t> TouchEffectAe();

// Writes the five resources under <assets_dir>/PkgAe and <assets_dir>/PkgAtlas as .bytes files.
bool WritePackage(const std::string& assets_dir, std::string* error = nullptr);

}  // namespace UiContent

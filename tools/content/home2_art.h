#pragma once
// Placeholder art and layouts for the gacha, stage select, ticker, banner and home popup screens: atlases
// whose every sprite is a framed box labelled with its own name, and Ae files written from small layer
// tables (name, kind, sprite, box) in the layer order the game addresses through AeId.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/ui_content.h"

namespace Home2Art {

using Box = UiContent::Box;

// PLAIN: a placed area without a picture (list frames, list templates, touch areas).
enum class Kind { SPRITE, BUTTON, TEXT, NEST, PLAIN };

struct Layer {
  std::string name;
  Kind kind = Kind::SPRITE;
  Box box{};
  std::string sprite;  // SPRITE and BUTTON; "" for none
  float font = 40;     // TEXT
};

struct Marker {
  std::string name;
  int frames = 10;
};

struct File {
  std::vector<Marker> markers;  // none: one timeline of `frames`
  int frames = 30;
  std::vector<Layer> layers;
};

// Ae file bytes.
std::vector<uint8_t> WriteAe(const File& f);

// An atlas of labelled boxes, sprites in the given order, each `w` x `h` pixels; colours cycle through a
// small palette by index unless given.
std::vector<uint8_t> WriteAtlas(const std::vector<std::string>& sprites, int w = 96, int h = 24);
// One labelled picture written as a PNG file (banners, served by the development server).
bool WriteLabelPng(const std::string& path, const std::string& label, int w, int h, std::array<uint8_t, 3> rgb);

// Draws `text` (A-Z, 0-9 and a few signs; lower case as upper) into ARGB pixels (row 0 at the bottom),
// centred in the rectangle, with a scale of 1 or 2 as fits.
void DrawLabel(std::vector<uint8_t>& argb, int tex_w, int x0, int y0, int w, int h, const std::string& text,
               std::array<uint8_t, 4> colour);

}  // namespace Home2Art

#pragma once
// Placeholder art and layouts for the gacha, stage select, ticker, banner and home popup screens: atlases
// whose every sprite is a framed box labelled with its own name, and Ae files written from small layer
// tables (name, kind, sprite, box) in the layer order the game addresses through AeId.

#include <cstdint>
#include <string>
#include <utility>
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

// An atlas of drawn pictures (PlaceholderArt), sprites in the given order, each a frame of `w` x `h`;
// colours cycle through a small palette by index. `words` gives this atlas's own words for sprites whose
// name other atlases use too (the title of each popup's window).
std::vector<uint8_t> WriteAtlas(const std::vector<std::string>& sprites, int w = 96, int h = 24,
                                const std::vector<std::pair<std::string, std::string>>& words = {});

}  // namespace Home2Art

#pragma once
// Development art that a person can read: every atlas sprite is drawn as a simple shape that says what it
// is (DrawnArt), buttons and word pictures carry the word a player expects in the game's font (Japanese,
// as the screens are), windows and frames leave their middle clear for what lies on them, and the edge
// pixels of every cell are carried out into a gutter around it, so a stretched or filtered sprite samples
// only its own colour. Cells may be drawn at a finer resolution than their frame so the text
// stays sharp; the frame sizes the game sees are the ones given. Same bytes on every run.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/content/drawn_art.h"

namespace PlaceholderArt {

enum class Style {
  FLAT,     // one colour
  FRAMED,   // a darker border
  OUTLINE,  // the border only, the inside clear (frames over other pictures)
};

struct Cell {
  std::string name;             // the sprite's name, what the game looks up
  std::array<uint8_t, 4> argb;  // fill colour
  // Share of the frame the picture covers, from the bottom (1: the whole frame). Backgrounds use it
  // so nearer layers leave the sky of the farther ones visible.
  float cover = 1.0f;
  // What a player reads on it, above the name ("" : PlayerLabel(name), else the name alone); lines
  // split at '\n'.
  std::string label = {};
  // The frame in sprite units; 0 x 0: a strip sized to the name (13 units high, 6 a character).
  float w = 0, h = 0;
  Style style = Style::FLAT;
  // The size the sprite is drawn at (virtual pixels) where that is not its frame (tiny frames stretched
  // over a layer's box): the text is laid out for it, so it is not squashed on screen.
  float shown_w = 0, shown_h = 0;
  bool show_name = true;  // false: the label alone (the title logo, the terms text)
  int text_px = 0;        // largest text height in texels (0: as large as fits); dimmers keep theirs small
  // What is drawn (AUTO: chosen from the name and colour, DrawnArt::Classify).
  DrawnArt::Look look = {DrawnArt::Figure::AUTO};
  // The game writes this button's word itself (a text layer over it): the picture is a plain face.
  bool worded_by_game = false;
};

// A development switch: the sprite's name as a small tag in the bottom-left corner of every picture, for
// finding which sprite a screen shows. Off unless asked for (the content builder's --name-tags).
void SetNameTags(bool on);

// A development switch: every atlas also written as a PNG into `dir` ("" : none), to look at the art.
void SetPngDir(const std::string& dir);

// The text a player expects on a button or title sprite of the development content, by the sprite's
// name (Japanese, as the screens are); "" for sprites that carry no words.
std::string PlayerLabel(std::string_view sprite);

// An ARGB32 atlas file with one labelled sprite per cell, in the given order. Fully transparent cells
// (touch areas) stay blank.
std::vector<uint8_t> LabelledAtlas(const std::vector<Cell>& cells);

// A distinct colour for the i-th sprite of a set.
std::array<uint8_t, 4> Tint(int i, uint8_t alpha = 255);

// Dark ink on light fills, white on dark ones.
std::array<uint8_t, 4> InkFor(const std::array<uint8_t, 4>& argb);

// Writes UTF-8 `text` into ARGB pixels (rows from the bottom) centred in the rectangle, as large as
// fits up to `max_px` pixels a line, blended over what is there. False when no font face is at hand.
bool DrawText(std::vector<uint8_t>& argb, int tex_w, int x0, int y0, int w, int h, std::string_view text,
              std::array<uint8_t, 4> ink, int max_px = 64);

// One labelled picture written as a PNG file (banners, served by the development server).
bool WriteLabelPng(const std::string& path, const std::string& label, int w, int h, std::array<uint8_t, 3> rgb);

}  // namespace PlaceholderArt

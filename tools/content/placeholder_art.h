#pragma once
// Placeholder art that a person can tell apart: each atlas sprite is a flat cell in its own colour with
// its name written on it (the home screens' label font), a transparent gutter around every cell so a
// stretched sprite never picks up its neighbour, and optionally a picture that covers only the lower
// part of its frame (background layers).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace PlaceholderArt {

struct Cell {
  std::string name;
  std::array<uint8_t, 4> argb;  // fill colour
  // Share of the frame the picture covers, from the bottom (1: the whole frame). Backgrounds use it
  // so nearer layers leave the sky of the farther ones visible.
  float cover = 1.0f;
};

// An ARGB32 atlas file with one labelled sprite per cell, in the given order.
std::vector<uint8_t> LabelledAtlas(const std::vector<Cell>& cells);

// A distinct colour for the i-th sprite of a set.
std::array<uint8_t, 4> Tint(int i, uint8_t alpha = 255);

}  // namespace PlaceholderArt

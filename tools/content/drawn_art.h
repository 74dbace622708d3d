#pragma once
// Development pictures drawn as simple shapes that say what they are (a runner, a stake of wood, a
// slime of fire, a coin, a rounded window...), painted with cairo's software image surface, which gives
// the same pixels for the same input. Texts are not drawn here: the atlas writer lays them over the
// shape with the game's own font, in the area the shape leaves for them.

#include <array>
#include <cstdint>
#include <string_view>

using cairo_t = struct _cairo;

namespace DrawnArt {

enum class Figure {
  AUTO,       // chosen from the sprite's name
  NONE,       // nothing drawn (touch areas)
  FILL,       // one colour to the edges (dimmers, flashes, the pieces of a window split in parts)
  PANEL,      // a rounded window or frame; the middle is left for what lies on it
  OUTLINE,    // a rounded border only (selection and highlight frames over other pictures)
  BUTTON,     // a raised rounded button; its word is written in the middle
  CHARACTER,  // a runner: variant = body type (0 plain, 1 axe, 2 mirelle, 3 nimba) + 4 * character
  FLOOR,      // a box of earth with a ground top
  STAKE,      // a stake: variant = material (see Material)
  SLIME,      // a slime: variant % 2 = 1 the squashed one; variant / 2 the element's mark on its head
              // (0 none, 1 fire, 2 wind, 3 water, 4 wood, 5 iron)
  COIN,       // a gold coin (variant 1: a QV coin)
  POWER,      // a power item
  ARROW,      // an arrow: variant = 0 right, 1 left, 2 up, 3 down
  SKYLINE,    // a background layer: variant = set * 3 + (0 far, 1 middle, 2 near)
  BACKDROP,   // a screen-filling background
  GAUGE,      // a bar: variant 0 the empty trough, 1 the fill; 2 and 3 the same as one step of a bar
  ICON,       // a round badge (its word, if any, in the middle)
  STAR,       // a star (rarity, shine)
  CHEST,      // a treasure box (gacha)
  WORD,       // a picture of a word: no box, the word alone
  GLOW,       // a soft round light (skill effects, flashes)
  LOCK,       // a padlock: variant 0 open (the shackle lifted), 1 closed
  RING,       // a thin round ring, its middle clear (the tap ripple: what was tapped stays readable)
};

enum Material { WOOD = 0, METAL = 1, FIRE = 2, AQUA = 3, WIND = 4 };

struct Look {
  Figure figure = Figure::FILL;
  int variant = 0;
};

// What a development sprite is, by its name and colour (alpha 0: a touch area).
Look Classify(std::string_view name, const std::array<uint8_t, 4>& argb);

// Where its words go, as a share of the picture (left, top, width, height; top-left origin): the
// middle of a button, the band at the top of a window, nothing (w = 0) for pictures without words.
struct Area {
  float x = 0, y = 0, w = 0, h = 0;
};
Area TextArea(const Look& look, int w, int h);

// Paints the figure over a w x h surface (top row first), in `argb` (alpha, red, green, blue). `frame`
// is the picture's place in its animation (stake flames, run poses).
void Paint(cairo_t* cr, int w, int h, const Look& look, const std::array<uint8_t, 4>& argb, int frame);

// The lower share of a background layer's frame its skyline reaches into (1 for the far layer, which is
// all sky): the middle and near pictures are only that band, so the sky above them costs no pixels.
// `variant` is the SKYLINE look's (set x 3 + depth).
double SkylineBand(int variant);

}  // namespace DrawnArt

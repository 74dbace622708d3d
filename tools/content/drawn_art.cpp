/*
 * Draws simple vector pictures with Cairo, picking the motif from a picture's name. Classify turns
 * a name and its ARGB colour into a Look, a figure with a variant, and Paint hands that Look to
 * the matching helper. What the variant means depends on the figure, so the code that packs it in
 * Classify and the code that unpacks it in Paint or a helper must change together. TextArea and
 * SkylineBand repeat proportions of Button and Skyline and have to follow them. The helpers share
 * just the Cairo context, work in pixels with y pointing down, and mostly leave their source and
 * line width set.
 */
#include "tools/content/drawn_art.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace DrawnArt {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool Has(std::string_view name, std::string_view part) {
  return name.find(part) != std::string_view::npos;
}

bool Starts(std::string_view name, std::string_view head) {
  // substr shortens a count that runs past the end, so a name shorter than head simply compares
  // unequal.
  return name.substr(0, head.size()) == head;
}

bool Ends(std::string_view name, std::string_view tail) {
  // The length test must come first: with a longer tail the unsigned subtraction would wrap round.
  return name.size() >= tail.size() && name.substr(name.size() - tail.size()) == tail;
}

// The result picks both the sky colour and the horizon shapes in Skyline, with 0 for a name that
// holds none of the three words. A new set needs an entry in sky_top and a case in the switch
// there.
int BgSet(std::string_view name) {
  if (Has(name, "FOREST")) return 1;
  if (Has(name, "CASTLE")) return 2;
  if (Has(name, "CITY")) return 3;
  return 0;
}

struct Rgb {
  double r, g, b;
};

// Leaves out the alpha in argb[0]; Paint passes that on separately to the figures that use it.
Rgb Of(const std::array<uint8_t, 4>& argb) {
  return {argb[1] / 255.0, argb[2] / 255.0, argb[3] / 255.0};
}

// Towards white (k > 0) or black (k < 0).
Rgb Shade(Rgb c, double k) {
  // Moves each channel by the share k of the way to its limit: 0.4 becomes 0.7 with k = 0.5 and
  // 0.2 with k = -0.5. With k between -1 and 1 the result stays within 0 to 1.
  auto f = [k](double v) { return k >= 0 ? v + (1 - v) * k : v * (1 + k); };
  return {f(c.r), f(c.g), f(c.b)};
}

void Set(cairo_t* cr, Rgb c, double a = 1) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Makes `gradient` (a new pattern, taken over) the source, running from `from` to `to`.
void SetGradient(cairo_t* cr, cairo_pattern_t* gradient, Rgb from, Rgb to, double a = 1) {
  cairo_pattern_add_color_stop_rgba(gradient, 0, from.r, from.g, from.b, a);
  cairo_pattern_add_color_stop_rgba(gradient, 1, to.r, to.g, to.b, a);
  cairo_set_source(cr, gradient);
  cairo_pattern_destroy(gradient);  // the source keeps its own reference
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Caps the radius at half the shorter side so that opposite corners can't overlap, and at 0 when
  // a caller's insets leave a negative width or height.
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  // Starts a separate outline, so no line is drawn from an earlier point. The path isn't cleared,
  // which lets callers collect several shapes and fill them together.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Adds a unit circle under a scaled matrix. The path outlives cairo_restore but the scale doesn't,
// so a later stroke has the same width all the way round.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // A scale of 0 can't be inverted and would put the context into an error state, hence the small
  // minimum.
  cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

void Panel(cairo_t* cr, int w, int h, Rgb c, double alpha, bool outline_only) {
  const double s = std::min(w, h);
  // The border is 6% of the shorter side, held between 2 and 6 pixels: a side of 50 gives 3, a
  // side of 200 gives 6.
  const double line = std::max(2.0, std::min(s * 0.06, 6.0));
  const double r = std::max(3.0, std::min(s * 0.18, 28.0));
  // A stroke lies half on each side of its path, so the path is inset by half the line to keep the
  // border inside the picture.
  RoundRect(cr, line / 2, line / 2, w - line, h - line, r);
  if (!outline_only) {
    SetGradient(cr, cairo_pattern_create_linear(0, 0, 0, h), Shade(c, 0.15), Shade(c, -0.2), alpha);
    cairo_fill_preserve(cr);
  }
  // An outline is drawn fully opaque whatever alpha says, so the ring around a see-through button
  // copy stays visible. A filled panel's border is just 0.2 more opaque than its body.
  Set(cr, outline_only ? Shade(c, 0.5) : Shade(c, 0.55), outline_only ? 1.0 : std::min(1.0, alpha + 0.2));
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);
  if (!outline_only) {
    // A thin inner line, so a panel reads as a frame and not as a flat box.
    RoundRect(cr, line * 2, line * 2, w - line * 4, h - line * 4, std::max(2.0, r - line * 1.5));
    Set(cr, Shade(c, 0.35), alpha * 0.5);
    cairo_set_line_width(cr, std::max(1.0, line / 3));
    cairo_stroke(cr);
  }
}

void Button(cairo_t* cr, int w, int h, Rgb c, double alpha) {
  const double s = std::min(w, h);
  // TextArea works out the same drop to keep the words on the face of the button; change both
  // together.
  const double r = s * 0.35, drop = std::max(2.0, h * 0.08);
  // The dark shape sits lower by drop and the face is drawn over it, so it shows as a lip along
  // the bottom edge.
  RoundRect(cr, 1, 1 + drop, w - 2, h - 2 - drop, r);
  Set(cr, Shade(c, -0.45), alpha);
  cairo_fill(cr);
  RoundRect(cr, 1, 1, w - 2, h - 2 - drop, r);
  // Lighter at the top, darker at the bottom, the button's own colour across its middle.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  const Rgb top = Shade(c, 0.35), bottom = Shade(c, -0.15);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.6, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  Set(cr, Shade(c, 0.6), alpha);
  cairo_set_line_width(cr, std::max(1.5, s * 0.05));
  cairo_stroke(cr);
}

// A runner in a box of w x h, feet on the bottom. Four body types: plain, wide with an axe, long-haired
// in a dress, round on a cloud; `frame` picks the pose (0-5 running, 6 jumping, 7 falling).
void Character(cairo_t* cr, int w, int h, Rgb c, int variant, int frame) {
  // Packs two choices into one number: variant 6 is type 2, the dress, with head cut 1. Classify
  // builds the variant to this scheme.
  const int type = variant % 4, who = variant / 4;
  const double s = std::min(w, h);
  // Holds the caller's matrix, line cap and line width until the restore at the end, so the
  // figure's own units don't leak out.
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h - s * 0.02);
  cairo_scale(cr, s / 126.0, s / 126.0);  // a figure 124 high, origin at the feet, y up negative
  const bool jump = frame == 6, fall = frame == 7;
  // Six frames make one full stride, 60 degrees apart. Frame 1 gives sin 60° * 0.7, a swing of
  // about 0.61 radians; frames 0 and 3 have the legs together.
  const double phase = frame < 6 ? frame / 6.0 * 2 * kPi : 0;
  const double swing = jump ? 0.9 : fall ? -0.5 : std::sin(phase) * 0.7;
  const Rgb skin{0.98, 0.85, 0.72}, dark = Shade(c, -0.5), light = Shade(c, 0.4);
  const double wide = type == 1 ? 1.5 : 1.0;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // legs
  const double hip_y = type == 3 ? -38 : -40;
  if (type != 3) {
    cairo_set_line_width(cr, 9 * wide);
    Set(cr, dark);
    // The sign of side mirrors both the hip and the swing, so one leg goes forward as the other
    // goes back.
    for (int side = -1; side <= 1; side += 2) {
      const double a = swing * side;
      cairo_move_to(cr, side * 6 * wide, hip_y);
      // The angle is measured from straight down, which is why sine moves the foot sideways and
      // cosine lowers it.
      cairo_line_to(cr, side * 6 * wide + std::sin(a) * 34, hip_y + std::cos(a) * 36);
      cairo_stroke(cr);
    }
  } else {
    // a cloud to ride
    Set(cr, {0.95, 0.97, 1.0});
    // The five ellipses form one path and run in the same direction, so the fill covers their
    // union without holes.
    for (int k = -2; k <= 2; ++k) Ellipse(cr, k * 11, -8 - (k % 2 == 0 ? 2 : 0), 12, 9);
    cairo_fill(cr);
  }
  // body
  if (type == 2) {
    // a dress
    cairo_move_to(cr, -8, -70);
    cairo_line_to(cr, 8, -70);
    cairo_line_to(cr, 20, -34);
    cairo_line_to(cr, -20, -34);
    cairo_close_path(cr);
  } else if (type == 3) {
    Ellipse(cr, 0, -44, 24, 26);
  } else {
    RoundRect(cr, -12 * wide, -74, 24 * wide, 38, 7 * wide);
  }
  Set(cr, c);
  cairo_fill_preserve(cr);
  Set(cr, dark);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // arms
  cairo_set_line_width(cr, 7 * wide);
  Set(cr, Shade(c, -0.25));
  for (int side = -1; side <= 1; side += 2) {
    // The arms swing against the legs. In a jump the angle reaches 2.1 radians, past the
    // horizontal, so the cosine turns negative and the hands rise about 12 units above the
    // shoulders.
    const double a = -swing * side + (jump ? -1.2 * side : 0);
    cairo_move_to(cr, side * 11 * wide, -66);
    cairo_line_to(cr, side * 11 * wide + std::sin(a) * 24, -66 + std::cos(a) * 24);
    cairo_stroke(cr);
  }
  if (type == 1) {
    // the axe over the shoulder
    cairo_set_line_width(cr, 5);
    Set(cr, {0.45, 0.3, 0.15});
    cairo_move_to(cr, 14, -60);
    cairo_line_to(cr, 34, -96);
    cairo_stroke(cr);
    cairo_move_to(cr, 28, -100);
    cairo_curve_to(cr, 48, -104, 52, -86, 44, -80);
    cairo_line_to(cr, 32, -88);
    cairo_close_path(cr);
    Set(cr, {0.75, 0.78, 0.82});
    cairo_fill(cr);
  }
  // head
  const double head_y = type == 3 ? -80 : -86;
  if (type == 2) {
    // long hair behind the head
    RoundRect(cr, -15, head_y - 12, 30, 36, 12);
    // Painted before the head, so the face covers the middle and the hair shows at the sides and
    // below.
    Set(cr, dark);
    cairo_fill(cr);
  }
  Ellipse(cr, 0, head_y, 13 * (type == 1 ? 1.2 : 1.0), 13);
  Set(cr, skin);
  cairo_fill_preserve(cr);
  Set(cr, dark);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // hair or cap in the character's colour, a different cut per character
  cairo_new_path(cr);
  // Each case leaves an open or finished path, which the shared close and fill after the switch
  // completes. The path was cleared just before, so the arcs start without a line from an earlier
  // shape.
  switch (who % 4) {
    case 0:
      // With y pointing down, the angles from pi to 2 pi run over the top of the head.
      cairo_arc(cr, 0, head_y - 2, 13.5, kPi, 2 * kPi);
      break;
    case 1:
      cairo_move_to(cr, -14, head_y - 2);
      for (int k = 0; k < 4; ++k) {
        cairo_line_to(cr, -10 + k * 8, head_y - 22);
        cairo_line_to(cr, -6 + k * 8, head_y - 10);
      }
      cairo_line_to(cr, 14, head_y - 2);
      break;
    case 2:
      cairo_arc(cr, 0, head_y - 2, 13.5, kPi, 2 * kPi);
      cairo_move_to(cr, 6, head_y - 14);
      cairo_line_to(cr, 18, head_y - 26);
      cairo_line_to(cr, 12, head_y - 8);
      break;
    default:
      RoundRect(cr, -15, head_y - 16, 30, 10, 4);
      RoundRect(cr, 2, head_y - 10, 18, 5, 2);
      break;
  }
  cairo_close_path(cr);
  // The long-haired type takes the same dark colour as the hair behind the head, so the two parts
  // read as one.
  Set(cr, type == 2 ? dark : light);
  cairo_fill(cr);
  // an eye, looking ahead
  Ellipse(cr, 6, head_y, 2.2, 3);
  Set(cr, {0.1, 0.1, 0.15});
  cairo_fill(cr);
  cairo_restore(cr);
}

void Floor(cairo_t* cr, int w, int h, Rgb c) {
  const double top = std::max(3.0, h * 0.22);
  cairo_rectangle(cr, 0, 0, w, h);
  Set(cr, Shade(c, -0.15));
  cairo_fill(cr);
  // stones in the earth
  Set(cr, Shade(c, -0.4));
  cairo_set_line_width(cr, std::max(1.0, h * 0.03));
  for (int row = 0; row < 3; ++row) {
    const double y = top + (h - top) * (row + 0.5) / 3;
    for (int k = 0; k < 3; ++k) {
      // Even rows are shifted by half a step against the odd one, so the stones lie like bricks.
      Ellipse(cr, w * (k + (row % 2 ? 0.0 : 0.5)) / 3 + w * 0.1, y, w * 0.07, h * 0.035);
      cairo_stroke(cr);
    }
  }
  // the ground top: grass with a wavy edge
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, w, 0);
  cairo_line_to(cr, w, top);
  const int bumps = 6;
  // Runs back from right to left to close the grass along its lower edge. With both control points
  // at 1.5 * top, each bump hangs down to 1.375 * top at its middle.
  for (int k = bumps; k > 0; --k) {
    const double x0 = w * k / bumps, x1 = w * (k - 1) / bumps;
    cairo_curve_to(cr, x0 - (x0 - x1) * 0.3, top * 1.5, x1 + (x0 - x1) * 0.3, top * 1.5, x1, top);
  }
  cairo_close_path(cr);
  Set(cr, {0.35, 0.72, 0.3});
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, w, std::max(1.0, top * 0.25));
  Set(cr, {0.55, 0.88, 0.45});
  cairo_fill(cr);
}

void Flame(cairo_t* cr, double cx, double base, double size, Rgb outer, Rgb inner, int frame) {
  // Four frames sway the tip from side to side: -0.18, -0.06, 0.06 and 0.18 of the size, before
  // the factor 1.4 at the very tip.
  const double lean = (frame % 4 - 1.5) * 0.12 * size;
  for (int layer = 0; layer < 2; ++layer) {
    // The inner flame has the same base and lean but 55% of the size, so it stays inside the outer
    // one as both sway.
    const double s = layer == 0 ? size : size * 0.55;
    cairo_move_to(cr, cx - s * 0.5, base);
    cairo_curve_to(cr, cx - s * 0.6, base - s * 0.6, cx + lean, base - s * 0.8, cx + lean * 1.4,
                   base - s * 1.3);
    cairo_curve_to(cr, cx + s * 0.2, base - s * 0.8, cx + s * 0.7, base - s * 0.5, cx + s * 0.5, base);
    cairo_close_path(cr);
    Set(cr, layer == 0 ? outer : inner);
    cairo_fill(cr);
  }
}

// A stake: a post driven into the ground with a point at the top, marked by its material.
void Stake(cairo_t* cr, int w, int h, int material, int frame) {
  const double pw = w * 0.42, x = (w - pw) / 2;
  const double tip = std::min(h * 0.16, pw);
  Rgb post{0.58, 0.4, 0.22};
  if (material == METAL) post = {0.62, 0.65, 0.7};
  if (material == FIRE) post = {0.45, 0.25, 0.18};
  if (material == AQUA) post = {0.3, 0.45, 0.6};
  if (material == WIND) post = {0.45, 0.55, 0.45};
  // Fire, water and wind posts start 30% down to leave room for the mark above them; wood and
  // metal use the full height.
  const double top = material == FIRE || material == AQUA || material == WIND ? h * 0.3 : 0;
  cairo_move_to(cr, x, h);
  cairo_line_to(cr, x, top + tip);
  cairo_line_to(cr, w / 2.0, top);
  cairo_line_to(cr, x + pw, top + tip);
  cairo_line_to(cr, x + pw, h);
  cairo_close_path(cr);
  // Running the gradient across the post, light to dark, makes it look round.
  SetGradient(cr, cairo_pattern_create_linear(x, 0, x + pw, 0), Shade(post, 0.3), Shade(post, -0.3));
  cairo_fill_preserve(cr);
  Set(cr, Shade(post, -0.55));
  cairo_set_line_width(cr, std::max(1.0, pw * 0.08));
  cairo_stroke(cr);
  if (material == WOOD) {
    // grain
    Set(cr, Shade(post, -0.4));
    cairo_set_line_width(cr, std::max(1.0, pw * 0.05));
    for (int k = 1; k <= 2; ++k) {
      cairo_move_to(cr, x + pw * k / 3, top + tip * 1.5);
      cairo_curve_to(cr, x + pw * k / 3 + pw * 0.08, h * 0.5, x + pw * k / 3 - pw * 0.08, h * 0.7,
                     x + pw * k / 3, h * 0.95);
      cairo_stroke(cr);
    }
  } else if (material == METAL) {
    // bands with rivets
    for (double fy : {0.35, 0.7}) {
      // The band sticks out by 8% of the post's width on each side, which makes up the factor
      // 1.16.
      cairo_rectangle(cr, x - pw * 0.08, h * fy, pw * 1.16, h * 0.06);
      Set(cr, {0.4, 0.42, 0.48});
      cairo_fill(cr);
      for (int k = 0; k < 3; ++k) {
        Ellipse(cr, x + pw * (k + 0.5) / 3, h * (fy + 0.03), pw * 0.07, pw * 0.07);
        Set(cr, {0.85, 0.88, 0.92});
        cairo_fill(cr);
      }
    }
  } else if (material == FIRE) {
    Flame(cr, w / 2.0, top + tip * 0.6, std::min(w * 0.9, h * 0.3), {0.95, 0.35, 0.1}, {1.0, 0.85, 0.2},
          frame);
  } else if (material == AQUA) {
    // a drop over the post and a wave around it
    const double r = std::min(w * 0.3, h * 0.09), cy = top - r * 0.6 - (frame % 4) * r * 0.15;
    cairo_move_to(cr, w / 2.0, cy - r * 2);
    cairo_curve_to(cr, w / 2.0 + r * 0.3, cy - r, w / 2.0 + r, cy - r * 0.3, w / 2.0 + r, cy + r * 0.2);
    // From 0 to pi is the lower half of the circle with y pointing down; the curves on either side
    // meet at the point above.
    cairo_arc(cr, w / 2.0, cy + r * 0.2, r, 0, kPi);
    cairo_curve_to(cr, w / 2.0 - r, cy - r * 0.3, w / 2.0 - r * 0.3, cy - r, w / 2.0, cy - r * 2);
    cairo_close_path(cr);
    Set(cr, {0.25, 0.6, 0.95});
    cairo_fill(cr);
    Set(cr, {0.6, 0.85, 1.0});
    cairo_set_line_width(cr, std::max(1.5, w * 0.06));
    for (int k = 0; k < 2; ++k) {
      const double y = h * (0.5 + 0.15 * k);
      cairo_move_to(cr, x - pw * 0.3, y);
      cairo_curve_to(cr, x + pw * 0.3, y - h * 0.04, x + pw * 0.7, y + h * 0.04, x + pw * 1.3, y);
      cairo_stroke(cr);
    }
  } else {
    // swirls of wind over the post
    Set(cr, {0.75, 0.95, 0.85});
    cairo_set_line_width(cr, std::max(1.5, w * 0.07));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 3; ++k) {
      const double y = top * (0.25 + 0.3 * k) + (frame % 4) * 1.0;
      const double r = w * (0.12 + 0.04 * k);
      cairo_new_sub_path(cr);
      // The three swirls trade the places 0.35, 0.5 and 0.65 of the width from frame to frame,
      // repeating after three, while their height repeats after four.
      cairo_arc(cr, w * (0.35 + 0.15 * ((k + frame) % 3)), y, r, kPi * 0.2, kPi * 1.6);
      cairo_stroke(cr);
    }
  }
}

// The element's mark on a slime's head: 1 fire a flame, 2 wind a swirl, 3 water a drop, 4 wood a leaf,
// 5 iron a helmet.
void SlimeMark(cairo_t* cr, double cx, double top, double size, int element) {
  // An element outside 1 to 5 draws no mark; Classify's slimes have element 0 and so go without
  // one.
  switch (element) {
    case 1:
      Flame(cr, cx, top + size * 0.2, size, {0.95, 0.4, 0.1}, {1.0, 0.85, 0.2}, 1);
      break;
    case 2:
      Set(cr, {0.85, 1.0, 0.9});
      cairo_set_line_width(cr, std::max(1.5, size * 0.15));
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, top - size * 0.3, size * 0.35, kPi * 0.1, kPi * 1.7);
      cairo_stroke(cr);
      break;
    case 3:
      cairo_move_to(cr, cx, top - size);
      cairo_curve_to(cr, cx + size * 0.5, top - size * 0.4, cx + size * 0.4, top, cx, top);
      cairo_curve_to(cr, cx - size * 0.4, top, cx - size * 0.5, top - size * 0.4, cx, top - size);
      Set(cr, {0.55, 0.85, 1.0});
      cairo_fill(cr);
      break;
    case 4:
      cairo_move_to(cr, cx, top + size * 0.1);
      cairo_curve_to(cr, cx - size * 0.6, top - size * 0.3, cx - size * 0.2, top - size, cx + size * 0.5,
                     top - size);
      cairo_curve_to(cr, cx + size * 0.4, top - size * 0.4, cx + size * 0.2, top - size * 0.1, cx,
                     top + size * 0.1);
      Set(cr, {0.3, 0.75, 0.25});
      cairo_fill(cr);
      break;
    case 5:
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, top + size * 0.35, size * 0.6, kPi, 2 * kPi);
      cairo_close_path(cr);
      Set(cr, {0.8, 0.82, 0.88});
      cairo_fill(cr);
      break;
    default:
      break;
  }
}

void Slime(cairo_t* cr, int w, int h, Rgb c, bool squashed, int element) {
  const double bottom = h * 0.95;
  // The base stays put and just the top sinks: a squashed body is 0.35 of the height against 0.83
  // for a standing one.
  const double top = squashed ? h * 0.6 : h * 0.12;
  cairo_move_to(cr, w * 0.05, bottom);
  cairo_curve_to(cr, w * 0.0, top + (bottom - top) * 0.3, w * 0.3, top, w * 0.5, top);
  cairo_curve_to(cr, w * 0.7, top, w * 1.0, top + (bottom - top) * 0.3, w * 0.95, bottom);
  cairo_close_path(cr);
  // The light centre lies up and to the left of the dark one, which gives the body its shine.
  SetGradient(cr,
              cairo_pattern_create_radial(w * 0.4, top + (bottom - top) * 0.3, 1, w * 0.5, bottom, w * 0.6),
              Shade(c, 0.45), Shade(c, -0.2));
  cairo_fill_preserve(cr);
  Set(cr, Shade(c, -0.55));
  cairo_set_line_width(cr, std::max(1.5, h * 0.03));
  cairo_stroke(cr);
  if (!squashed) SlimeMark(cr, w * 0.5, top + (bottom - top) * 0.32, std::min(w, h) * 0.2, element);
  const double ey = top + (bottom - top) * 0.45, er = std::min(w, h) * 0.07;
  for (double ex : {0.38, 0.62}) {
    if (squashed) {
      // crossed eyes
      Set(cr, {0.1, 0.1, 0.1});
      cairo_set_line_width(cr, std::max(1.5, er * 0.5));
      cairo_move_to(cr, w * ex - er, ey - er);
      cairo_line_to(cr, w * ex + er, ey + er);
      cairo_move_to(cr, w * ex + er, ey - er);
      cairo_line_to(cr, w * ex - er, ey + er);
      cairo_stroke(cr);
    } else {
      Ellipse(cr, w * ex, ey, er, er * 1.3);
      Set(cr, {1, 1, 1});
      cairo_fill(cr);
      // The pupils sit a little left of and below the centre of the white, so the slime looks to
      // the left.
      Ellipse(cr, w * ex - er * 0.3, ey + er * 0.2, er * 0.5, er * 0.7);
      Set(cr, {0.1, 0.1, 0.1});
      cairo_fill(cr);
    }
  }
}

void Coin(cairo_t* cr, int w, int h, int variant) {
  const double cx = w / 2.0, cy = h / 2.0, rx = std::min(w, h) * 0.45, ry = rx;
  const Rgb face = variant == 1 ? Rgb{0.45, 0.55, 0.95} : Rgb{0.98, 0.78, 0.2};
  Ellipse(cr, cx, cy, rx, ry);
  Set(cr, Shade(face, -0.35));
  cairo_fill(cr);
  // The face is smaller and shifted up and left, so more of the dark rim shows at the lower right.
  Ellipse(cr, cx - rx * 0.05, cy - ry * 0.05, rx * 0.88, ry * 0.88);
  Set(cr, face);
  cairo_fill(cr);
  Ellipse(cr, cx, cy, rx * 0.6, ry * 0.6);
  Set(cr, Shade(face, 0.5));
  cairo_set_line_width(cr, std::max(1.0, std::min(w, h) * 0.06));
  cairo_stroke(cr);
  // a notch: a plain coin has a square hole, a QV coin a diamond
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  if (variant == 1) cairo_rotate(cr, kPi / 4);
  cairo_rectangle(cr, -rx * 0.18, -ry * 0.18, rx * 0.36, ry * 0.36);
  // The turned square is already in the path, so restoring here affects neither its shape nor its
  // place.
  cairo_restore(cr);
  Set(cr, Shade(face, -0.45));
  cairo_fill(cr);
}

void Power(cairo_t* cr, int w, int h) {
  const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.45;
  // The gradient becomes the source before the circle exists; source and path are independent, and
  // the fill joins them.
  SetGradient(cr, cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 1, cx, cy, r), {0.85, 0.7, 1.0},
              {0.4, 0.2, 0.75});
  Ellipse(cr, cx, cy, r, r);
  cairo_fill(cr);
  // a bolt
  cairo_move_to(cr, cx + r * 0.15, cy - r * 0.75);
  cairo_line_to(cr, cx - r * 0.4, cy + r * 0.1);
  cairo_line_to(cr, cx - r * 0.02, cy + r * 0.1);
  cairo_line_to(cr, cx - r * 0.15, cy + r * 0.75);
  cairo_line_to(cr, cx + r * 0.4, cy - r * 0.1);
  cairo_line_to(cr, cx + r * 0.02, cy - r * 0.1);
  cairo_close_path(cr);
  Set(cr, {1.0, 0.92, 0.3});
  cairo_fill(cr);
}

void Arrow(cairo_t* cr, int w, int h, Rgb c, int dir) {
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  // Indexed by direction: right, left, up, down. With y pointing down, a negative quarter turn
  // points up.
  const double angle[] = {0, kPi, -kPi / 2, kPi / 2};
  cairo_rotate(cr, angle[dir % 4]);
  // Half the arrow's length, limited to the picture's other side because the head is 0.9 * s wide.
  // At 100 x 20 a right arrow gets s = 20, so its head takes 18 of the 20 rows.
  const double s = (dir % 4 < 2 ? std::min(w, h * 2) : std::min(h, w * 2)) / 2.0;
  cairo_move_to(cr, s * 0.9, 0);
  cairo_line_to(cr, s * 0.1, -s * 0.45);
  cairo_line_to(cr, s * 0.1, -s * 0.2);
  cairo_line_to(cr, -s * 0.8, -s * 0.2);
  cairo_line_to(cr, -s * 0.8, s * 0.2);
  cairo_line_to(cr, s * 0.1, s * 0.2);
  cairo_line_to(cr, s * 0.1, s * 0.45);
  cairo_close_path(cr);
  cairo_restore(cr);
  Set(cr, c);
  cairo_fill_preserve(cr);
  Set(cr, Shade(c, -0.5));
  cairo_set_line_width(cr, std::max(1.0, std::min(w, h) * 0.04));
  cairo_stroke(cr);
}

// Pseudo-random but fixed heights, so a skyline is the same on every build.
double Hash01(int a, int b) {
  // The casts make the products wrap as unsigned numbers, which is well defined; signed overflow
  // would not be.
  uint32_t x = static_cast<uint32_t>(a) * 2654435761u ^ static_cast<uint32_t>(b) * 40503u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  // Keeps the low 16 bits, so the result runs from 0 to 1 with both ends possible. Skyline's
  // highest tops come from the 0 end, which is what SkylineBand reckons with.
  return (x & 0xFFFF) / 65535.0;
}

// A background layer: the far one a sky with distant shapes, the middle and near ones silhouettes
// against a clear sky, nearer ones darker and larger. The sets differ in what stands on the horizon:
// cloud hills, trees, a castle, towers.
void Skyline(cairo_t* cr, int w, int h, Rgb c, int variant) {
  // variant is set * 3 + depth, as Classify builds it: 7 is set 2, the castle, at depth 1, the
  // middle layer. A set above 3 would read past the end of sky_top.
  const int set = variant / 3, depth = variant % 3;
  // A middle or near picture holds only the band its shapes reach: drawn as the lower part of the whole
  // frame, so the shapes stand where they would in a frame-sized picture.
  const double band = SkylineBand(variant);
  cairo_save(cr);
  if (band < 1.0) {
    // Works back to the full frame height: a middle tree layer has a band of 0.56, so a picture
    // 560 high stands for a frame of 1000. The drawing moves up by 440, and from here on h is the
    // frame's height.
    const int whole = static_cast<int>(std::lround(h / band));
    cairo_translate(cr, 0, -(whole - h));
    h = whole;
  }
  if (depth == 0) {
    const Rgb sky_top[] = {{0.35, 0.6, 0.95}, {0.45, 0.75, 0.9}, {0.55, 0.45, 0.75}, {0.95, 0.6, 0.4}};
    SetGradient(cr, cairo_pattern_create_linear(0, 0, 0, h), sky_top[set], Shade(sky_top[set], 0.6));
    cairo_paint(cr);
    // clouds high up
    Set(cr, {1, 1, 1}, 0.75);
    for (int k = 0; k < 4; ++k) {
      const double x = w * (0.1 + 0.25 * k + 0.1 * Hash01(set, k)), y = h * (0.15 + 0.15 * Hash01(k, set));
      // Three overlapping puffs make a cloud; filling them as one path keeps the overlaps as
      // see-through as the rest.
      for (int b = 0; b < 3; ++b)
        Ellipse(cr, x + b * w * 0.03, y - (b == 1 ? h * 0.02 : 0), w * 0.04, h * 0.03);
      cairo_fill(cr);
    }
  }
  const Rgb ink = depth == 0 ? Shade(c, 0.35) : depth == 1 ? Shade(c, -0.1) : Shade(c, -0.45);
  // The highest tops: the far shapes low on the horizon, the middle and near ones in the lower part of
  // their own pictures, so the sky of the farther layers stays in view.
  const double base = depth == 0 ? h * 0.7 : depth == 1 ? h * 0.45 : h * 0.5;
  const int n = depth == 0 ? 5 : depth == 1 ? 8 : 12;
  Set(cr, ink, depth == 0 ? 0.8 : depth == 1 ? 0.75 : 0.9);
  cairo_move_to(cr, 0, h);
  // The last step, k = n, lies beyond the right edge and is clipped, so the outline runs on to the
  // picture's border.
  for (int k = 0; k <= n; ++k) {
    const double x0 = w * k / static_cast<double>(n), x1 = w * (k + 1) / static_cast<double>(n);
    // A hash of 0 gives the highest top, exactly at base; a hash of 1 lowers it by 55% of the
    // space beneath. For a middle layer that is 0.45 to about 0.75 of the frame.
    const double top = base + (h - base) * 0.55 * Hash01(set * 7 + depth, k);
    switch (set) {
      case 0:  // rounded cloud hills
        cairo_line_to(cr, x0, top + (h - top) * 0.3);
        cairo_curve_to(cr, x0, top, x1, top, x1, top + (h - top) * 0.3);
        break;
      case 1: {  // pointed trees
        const double mid = (x0 + x1) / 2;
        cairo_line_to(cr, x0, h - (h - top) * 0.2);
        cairo_line_to(cr, mid, top);
        cairo_line_to(cr, x1, h - (h - top) * 0.2);
        break;
      }
      case 2: {  // castle walls with battlements and towers
        const double tw = (x1 - x0) / 5;
        // Each third piece is a tower, raised by 0.3 of its own height. The battlements add 0.05
        // of the space below base, and SkylineBand's 0.35 is the sum of the two.
        const double t = k % 3 == 0 ? top - (h - top) * 0.3 : top;
        cairo_line_to(cr, x0, t);
        for (int b = 0; b < 5; ++b) {
          const double y = b % 2 == 0 ? t - (h - base) * 0.05 : t;
          cairo_line_to(cr, x0 + tw * b, y);
          cairo_line_to(cr, x0 + tw * (b + 1), y);
        }
        break;
      }
      default: {  // towers of a city
        cairo_line_to(cr, x0, top);
        // The tower takes 80% of its step, and a low wall fills the gap to the next one.
        cairo_line_to(cr, x0 + (x1 - x0) * 0.8, top);
        cairo_line_to(cr, x0 + (x1 - x0) * 0.8, top + (h - top) * 0.35);
        cairo_line_to(cr, x1, top + (h - top) * 0.35);
        break;
      }
    }
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  cairo_fill(cr);
  if (set == 3 && depth > 0) {
    // lit windows
    Set(cr, {1.0, 0.9, 0.5}, 0.8);
    for (int k = 0; k < n; ++k) {
      const double x0 = w * k / static_cast<double>(n);
      for (int r = 0; r < 4; ++r) {
        // Leaves out about half of the windows, by a fixed rule that gives the same pattern on
        // each run. Adding depth keeps the middle and near layers from matching.
        if (Hash01(k, r + depth) < 0.5) continue;
        cairo_rectangle(cr, x0 + w / static_cast<double>(n) * 0.25, h * (0.65 + 0.08 * r), w * 0.01,
                        h * 0.03);
      }
    }
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace

// The share of the whole frame, measured from the bottom, that a layer's picture has to cover.
// Skyline divides the picture's height by it to find the frame, so the picture must be sized with
// the same value.
double SkylineBand(int variant) {
  const int set = variant / 3, depth = variant % 3;
  // The far layer paints the sky and so needs the whole frame.
  if (depth == 0) return 1.0;
  // Skyline's highest tops lie at `base` of the frame; the castle's towers and battlements rise up to
  // 0.35 of the rest above it. A hundredth more for the edge's antialiasing.
  const double base = depth == 1 ? 0.45 : 0.5;
  // For the castle's middle layer the top is 0.45 - 0.35 * 0.55 = 0.2575, which gives a band of
  // 0.7525. The near castle comes to 0.685, and the other near layers to 0.51.
  const double top = set == 2 ? base - 0.35 * (1.0 - base) : base;
  return std::min(1.0, 1.0 - top + 0.01);
}

namespace {

void Backdrop(cairo_t* cr, int w, int h, Rgb c) {
  SetGradient(cr, cairo_pattern_create_linear(0, 0, 0, h), Shade(c, 0.25), Shade(c, -0.35));
  cairo_paint(cr);
  // soft clouds along the bottom
  Set(cr, {1, 1, 1}, 0.18);
  for (int k = 0; k < 9; ++k) Ellipse(cr, w * k / 8.0, h * (0.95 - 0.05 * (k % 2)), w * 0.09, h * 0.12);
  // The clouds overlap, and one fill for all of them keeps the white at 0.18 throughout; separate
  // fills would show brighter seams.
  cairo_fill(cr);
}

void Gauge(cairo_t* cr, int w, int h, Rgb c, bool fill, bool piece) {
  // A piece is one step of a gauge drawn in steps: nearly square corners, so the filled steps read as
  // one bar and not as a row of rings.
  const double r = piece ? std::min(w, h) * 0.12 : h * 0.5;
  // The one pixel inset leaves room for soft edges. RoundRect caps the radius, so a gauge taller
  // than it is wide still gets round ends that fit.
  RoundRect(cr, 1, 1, w - 2, h - 2, r);
  // A filled gauge has no border, and neither has an empty piece; just the empty whole gauge gets
  // one, which frames the bar laid over it.
  if (fill) {
    SetGradient(cr, cairo_pattern_create_linear(0, 0, 0, h), Shade(c, 0.45), Shade(c, -0.15));
    cairo_fill(cr);
  } else if (piece) {
    Set(cr, {0.08, 0.1, 0.15}, 0.75);
    cairo_fill(cr);
  } else {
    Set(cr, {0.08, 0.1, 0.15}, 0.75);
    cairo_fill_preserve(cr);
    Set(cr, Shade(c, 0.5));
    cairo_set_line_width(cr, std::max(1.5, h * 0.12));
    cairo_stroke(cr);
  }
}

void Icon(cairo_t* cr, int w, int h, Rgb c, double alpha) {
  const double cx = w / 2.0, cy = h / 2.0;
  // The radius of 0.46 leaves room for half the border, 0.03 of the shorter side, so a larger icon
  // isn't cut off at the edges.
  Ellipse(cr, cx, cy, w * 0.46, h * 0.46);
  Set(cr, c, alpha);
  cairo_fill_preserve(cr);
  Set(cr, Shade(c, 0.6), alpha);
  cairo_set_line_width(cr, std::max(1.5, std::min(w, h) * 0.06));
  cairo_stroke(cr);
}

void Star(cairo_t* cr, int w, int h, Rgb c, double alpha) {
  const double cx = w / 2.0, cy = h / 2.0, ro = std::min(w, h) * 0.47, ri = ro * 0.45;
  for (int k = 0; k < 10; ++k) {
    // Ten points 36 degrees apart, starting straight up, with the outer and inner radius taking
    // turns: even steps are the five tips.
    const double a = -kPi / 2 + k * kPi / 5, r = k % 2 == 0 ? ro : ri;
    if (k == 0) {
      cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    } else {
      cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
  }
  cairo_close_path(cr);
  Set(cr, c, alpha);
  cairo_fill_preserve(cr);
  Set(cr, Shade(c, -0.4), alpha);
  cairo_set_line_width(cr, std::max(1.0, ro * 0.08));
  cairo_stroke(cr);
}

void Chest(cairo_t* cr, int w, int h, Rgb c) {
  const double lid = h * 0.4;
  RoundRect(cr, w * 0.08, h * 0.2, w * 0.84, lid, w * 0.1);
  Set(cr, Shade(c, 0.1));
  cairo_fill(cr);
  // The body starts where the lid ends. At a height of 100 the lid covers 20 to 60 and the body 60
  // to 95, with the cross band over the seam from 56 to 64.
  cairo_rectangle(cr, w * 0.08, h * 0.2 + lid, w * 0.84, h * 0.75 - lid);
  Set(cr, Shade(c, -0.2));
  cairo_fill(cr);
  cairo_rectangle(cr, w * 0.44, h * 0.2, w * 0.12, h * 0.75);
  Set(cr, {0.95, 0.8, 0.3});
  cairo_fill(cr);
  // Uses the gold still set as the source from the upright strap.
  cairo_rectangle(cr, w * 0.08, h * 0.2 + lid - h * 0.04, w * 0.84, h * 0.08);
  cairo_fill(cr);
}

}  // namespace

// The first match wins, so exact names and special cases stand before the broad prefixes. IconCoin
// must be seen as a coin before the Icon rule, LockOpen before the Lock rule, and MenuCoin as a
// panel before the Menu rule for buttons. The comparisons heed case: arrow points right, Arrow
// down.
Look Classify(std::string_view n, const std::array<uint8_t, 4>& argb) {
  using F = Figure;
  // A fully transparent colour means no picture at all, whatever the name says.
  if (argb[0] == 0) return {F::NONE};
  // the run
  if (Starts(n, "run") && n.size() == 4) return {F::CHARACTER};
  if (n == "jump" || n == "fall") return {F::CHARACTER};
  if (Starts(n, "floor_")) return {F::FLOOR};
  if (Starts(n, "kui_")) {
    const int m = Has(n, "metal")  ? METAL
                  : Has(n, "fire") ? FIRE
                  : Has(n, "aqua") ? AQUA
                  : Has(n, "wind") ? WIND
                                   : WOOD;
    return {F::STAKE, m};
  }
  if (n == "slime") return {F::SLIME, 0};
  if (n == "slime_die") return {F::SLIME, 1};
  if (n == "OptionHunter") return {F::CHARACTER, 1};
  if (Starts(n, "Chara_00") && n.size() > 8) {
    // the home's pictures of a character kind (Chara_00k01_part)
    const int kind = std::max(0, n[8] - '1');
    // Character splits this again with % 4 and / 4. The digit 3 gives kind 2 and variant 10, so
    // body type 2 with head cut 2; each kind up to the fourth thus has both its own body and its
    // own head.
    return {F::CHARACTER, kind % 4 + 4 * kind};
  }
  if (n == "Chara" || n == "FramePlayChara") return {F::CHARACTER, 0};
  // Set times 3 plus the depth, 0 for far, 1 for middle and 2 for near: a name with CASTLE that
  // ends in _NEAR gives 8.
  if (Ends(n, "_FAR")) return {F::SKYLINE, BgSet(n) * 3};
  if (Ends(n, "_MID")) return {F::SKYLINE, BgSet(n) * 3 + 1};
  if (Ends(n, "_NEAR")) return {F::SKYLINE, BgSet(n) * 3 + 2};
  if (n == "coin" || n == "adcoin" || n == "IconCoin" || n == "GoldCoin" || n == "TextGoldCoin")
    return {F::COIN, 0};
  if (n == "QVcoin" || n == "IconQVCoin") return {F::COIN, 1};
  if (n == "power" || n == "adpower" || n == "PopPlus") return {F::POWER};
  if (n == "arrow" || n == "ArrowRight" || n == "TextArrow") return {F::ARROW, 0};
  if (n == "ArrowLeft") return {F::ARROW, 1};
  if (n == "Arrow" || n == "Cursor" || n == "Cursor02") return {F::ARROW, 3};
  // pictures under everything
  if (n == "Black" || n == "White" || n == "SelectBlack" || Starts(n, "Shine") || Starts(n, "Dmg") ||
      Starts(n, "Effect_") || n == "InactivePower" || n == "InactiveSkill" || n == "Splash")
    return {F::FILL};
  if (Ends(n, "Bg")) return {F::BACKDROP};
  if (Starts(n, "Skill_Effect") || n == "SkillFlash") return {F::GLOW};
  // The gauge variant is two bits that Paint takes apart: 1 for filled, 2 for a single piece.
  // Piece is therefore 3 and PieceBlank 2.
  if (Starts(n, "Gauge") || n == "SkillGauge") return {F::GAUGE, n == "SkillGauge" ? 1 : 0};
  if (n == "Piece" || n == "SkillPiece") return {F::GAUGE, 3};
  if (n == "PieceBlank" || n == "SkillPieceBlank") return {F::GAUGE, 2};
  // the pieces of windows drawn in parts (quarters, corners)
  if (n == "Win" || n == "SysWin" || n == "SysWin7" || n == "Dialog_" || n == "ConnectFrame" ||
      n == "Ticker_")
    return {F::FILL};
  if (n == "SelectBlue" || n == "SelectRed" || n == "FrameOnFrame" || n == "SelectFrame" ||
      n == "CombineFrame" || n == "FrameRing")
    return {F::OUTLINE};
  if (n == "Star" || n == "Trophy") return {F::STAR};
  if (Has(n, "Chest") || Starts(n, "Box") || n == "IconBox" || n == "IconOpenBox") return {F::CHEST};
  if (n == "LockOpen") return {F::LOCK, 0};
  if (n == "LockClose") return {F::LOCK, 1};
  if (Starts(n, "Icon") || n == "New" || Starts(n, "Lock") || n == "BadgeIcon" || Starts(n, "MailIcon") ||
      n == "SkillIcon" || n == "doppelIcon" || n == "TapIcon" || n == "KP" || n == "UseKP")
    return {F::ICON};
  if (n == "Logo" || n == "Kelmo2Title") return {F::PANEL};  // the name on a light plate
  if (Starts(n, "Text") || Starts(n, "Title") || Starts(n, "Moj_") || n == "ResultTitle" ||
      Starts(n, "Hiscore") || n == "stageclear" || n == "TimeLeft" || n == "Percentage" ||
      n == "QuestTitle" || n == "TrophyTitle" || n == "TrophyChangeTitle" || n.size() == 1)
    return {F::WORD};
  if (Starts(n, "count")) return {F::ICON};
  if (n == "Volume") return {F::ICON};
  // the header's frames under the name, the gold and the QV coins
  if (n == "MenuCoin" || n == "MenuQVCoin" || n == "MenuUser") return {F::PANEL};
  // The two excluded names match no later rule either and end up as panels.
  if (Starts(n, "Sort") && n != "SortDialog" && n != "SortBase") return {F::BUTTON};
  const bool button = Has(n, "Button") || Has(n, "Btn") || Has(n, "Botton") || Starts(n, "Menu") ||
                      Starts(n, "Button") || n == "Start" || n == "Ok" || n == "CombineOk" || n == "Change" ||
                      n == "Close" || n == "Back" || n == "HomeBack" || n == "Once" || n == "Eleven" ||
                      n == "See_Ads" || n == "button1" || n == "TouchScreen" || n == "TouchScreenOn" ||
                      Starts(n, "Status0") || n == "TabMulti" || n == "Ad" || n == "Premium" || n == "Gold";
  // A see-through copy of a button (the tutorial's highlight over the real one) is a ring around it: the
  // real button's word shows through.
  if (button) return {argb[0] < 128 ? F::OUTLINE : F::BUTTON};
  // Any name that no rule knows gets a panel, so a new picture shows up as something rather than
  // staying empty.
  return {F::PANEL};
}

// Gives the room for lettering as fractions of the picture: left, top, width and height.
Area TextArea(const Look& look, int w, int h) {
  switch (look.figure) {
    case Figure::BUTTON: {
      const double drop = std::max(2.0, h * 0.08);
      // Covers the face without the lip, less a tenth of the height at both ends. At a height of
      // 100 the drop is 8, so the words get 0.72 of the height, from row 10 to row 82.
      return {0.1f, 0.1f, 0.8f, static_cast<float>((h - drop) / h - 0.2)};
    }
    case Figure::WORD:
      return {0.02f, 0.05f, 0.96f, 0.9f};
    case Figure::ICON:
      return {0.2f, 0.2f, 0.6f, 0.6f};
    case Figure::PANEL: {
      // A title band along the top, only where the panel is tall enough to keep its middle clear.
      if (h < 120 || w < 200) return {};
      // The band is 12% of the height but at most 48 pixels: up to a height of 400 the share
      // holds, and at 800 it falls to 0.06.
      return {0.1f, 0.03f, 0.8f, std::min(0.12f, 48.0f / static_cast<float>(h))};
    }
    default:
      return {};
  }
}

void Paint(cairo_t* cr, int w, int h, const Look& look, const std::array<uint8_t, 4>& argb, int frame) {
  const Rgb c = Of(argb);
  // Just the figures that are handed this value can be see-through; characters, floors, stakes,
  // slimes, coins and backgrounds ignore the colour's alpha.
  const double a = argb[0] / 255.0;
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  switch (look.figure) {
    case Figure::AUTO:
    case Figure::NONE:
      break;
    case Figure::FILL:
      Set(cr, c, a);
      cairo_paint(cr);
      break;
    case Figure::PANEL:
      Panel(cr, w, h, c, a, false);
      break;
    case Figure::OUTLINE:
      Panel(cr, w, h, c, a, true);
      break;
    case Figure::BUTTON:
      Button(cr, w, h, c, a);
      break;
    case Figure::CHARACTER:
      Character(cr, w, h, c, look.variant, frame);
      break;
    case Figure::FLOOR:
      Floor(cr, w, h, c);
      break;
    case Figure::STAKE:
      Stake(cr, w, h, look.variant, frame);
      break;
    case Figure::SLIME:
      // The lowest bit means squashed and the rest is the element: variant 6 is a standing slime
      // with element 3, and 7 the same one squashed.
      Slime(cr, w, h, c, look.variant % 2 == 1, look.variant / 2);
      break;
    case Figure::COIN:
      Coin(cr, w, h, look.variant);
      break;
    case Figure::POWER:
      Power(cr, w, h);
      break;
    case Figure::ARROW:
      Arrow(cr, w, h, c, look.variant);
      break;
    case Figure::SKYLINE:
      Skyline(cr, w, h, c, look.variant);
      break;
    case Figure::BACKDROP:
      Backdrop(cr, w, h, c);
      break;
    case Figure::GAUGE:
      Gauge(cr, w, h, c, look.variant % 2 == 1, look.variant >= 2);
      break;
    case Figure::ICON:
      Icon(cr, w, h, c, a);
      break;
    case Figure::STAR:
      Star(cr, w, h, c, a);
      break;
    case Figure::CHEST:
      Chest(cr, w, h, c);
      break;
    // Nothing is painted behind a word; TextArea leaves it nearly the whole picture instead.
    case Figure::WORD:
      break;
    case Figure::GLOW: {
      cairo_pattern_t* p =
          cairo_pattern_create_radial(w / 2.0, h / 2.0, 0, w / 2.0, h / 2.0, std::min(w, h) / 2.0);
      cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, a);
      cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, a * 0.8);
      // Keeps the colour and drops just the alpha, so the edge fades without turning grey. Beyond
      // the radius Cairo goes on with this last stop, which leaves the corners clear.
      cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
      cairo_set_source(cr, p);
      cairo_paint(cr);
      cairo_pattern_destroy(p);
      break;
    }
    case Figure::LOCK: {
      // In the middle square of the picture: a body with a keyhole under a shackle, which an open lock
      // lifts free of the body on its left.
      const double s = std::min(w, h), x0 = (w - s) / 2, y0 = (h - s) / 2;
      const double line = std::max(2.0, s * 0.09);
      const bool open = look.variant == 0;
      const double lift = open ? s * 0.14 : 0;
      cairo_new_path(cr);
      // The left leg ends at 0.5 - lift. Closed, that is below the body's top edge at 0.48 and
      // hidden; open, it is at 0.36 and hangs free, while the right leg reaches into the body in
      // both cases.
      cairo_move_to(cr, x0 + s * 0.32, y0 + s * 0.5 - lift);
      cairo_arc(cr, x0 + s * 0.5, y0 + s * 0.38 - lift, s * 0.18, kPi, 2 * kPi);
      cairo_line_to(cr, x0 + s * 0.68, y0 + s * 0.5);
      Set(cr, Shade(c, -0.35), a);
      cairo_set_line_width(cr, line);
      cairo_stroke(cr);
      // Drawn after the shackle so that the body covers the ends of its legs.
      RoundRect(cr, x0 + s * 0.2, y0 + s * 0.48, s * 0.6, s * 0.44, s * 0.08);
      Set(cr, c, a);
      cairo_fill_preserve(cr);
      Set(cr, Shade(c, -0.45), a);
      cairo_set_line_width(cr, std::max(1.0, line / 2));
      cairo_stroke(cr);
      Ellipse(cr, x0 + s * 0.5, y0 + s * 0.66, s * 0.06, s * 0.06);
      cairo_rectangle(cr, x0 + s * 0.48, y0 + s * 0.68, s * 0.04, s * 0.14);
      Set(cr, Shade(c, -0.6), a);
      cairo_fill(cr);
      break;
    }
    // Classify doesn't return this figure; it is painted when a caller passes such a Look itself.
    case Figure::RING: {
      const double line = std::max(1.5, std::min(w, h) * 0.06);
      cairo_arc(cr, w / 2.0, h / 2.0, std::min(w, h) / 2.0 - line, 0, 2 * kPi);
      Set(cr, c, a);
      cairo_set_line_width(cr, line);
      cairo_stroke(cr);
      break;
    }
  }
}

}  // namespace DrawnArt

/*
 * Turns values and strings into the output of animation layers. A number layer breaks its value
 * into glyph indices when a setter sees a change, and its draw pass only walks that cached list,
 * placing one atlas sprite per glyph. Text layers cache a string the same way and hand it to
 * Text::Disp with a position or matrix built from the player and the current record. The last
 * function builds the text style of such a layer from its definition.
 */
#include "framework/ae/ae_layer_text.h"

#include <cmath>
#include <cstdio>

#include "framework/ae/ae_player.h"
#include "framework/draw/graphic.h"
#include "framework/draw/sprite.h"

namespace Qv {

// ---------------------------------------------------------------------------------------------------
// Number layer

AeLayerNumber::AeLayerNumber(std::shared_ptr<const Atlas> atlas, int id0, bool right, int digit)
    : atlas_(std::move(atlas)),
      id0_(id0),
      digit_(digit > AE_NUMBER_DIGIT_MAX ? AE_NUMBER_DIGIT_MAX : digit),
      right_(right) {
  // number_ starts at -1, so this 0 differs from it and builds the first glyph list.
  SetNumber(0);
}

void AeLayerNumber::SetAtlas(std::shared_ptr<const Atlas> atlas, int id0) {
  atlas_ = std::move(atlas);
  id0_ = id0;
}

bool AeLayerNumber::Append(int glyph) {
  if (count_ >= AE_NUMBER_GLYPH_MAX) return false;  // the glyph list is full: higher glyphs are dropped
  img_[count_++] = static_cast<uint8_t>(glyph);
  return true;
}

// Peels digits off the low end. With digit_ below 1 it stops after the leading digit, so 7 gives
// "7" and 0 still gives "0". Otherwise it emits exactly digit_ digits, padding with zeros and
// dropping higher ones: with 3, 7 becomes "007" and 1234 becomes "234".
void AeLayerNumber::AppendInteger(uint64_t a) {
  int n = 0;
  for (;;) {
    if (!Append(static_cast<int>(a % 10))) return;
    ++n;
    if (digit_ < 1 ? a < 10 : n >= digit_) return;
    a /= 10;
  }
}

void AeLayerNumber::SetNumber(int64_t v) {
  if (v == number_) return;
  number_ = v;
  count_ = 0;
  // Unsigned magnitude: |INT64_MIN| does not fit an int64.
  const uint64_t a = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  AppendInteger(a);
  // The list runs from least significant to most significant, so the sign goes in last and is
  // drawn first.
  if (v < 0) Append(GLYPH_MINUS);
}

void AeLayerNumber::SetDecimal(double x) {
  if (x == decimal_) return;
  decimal_ = x;
  count_ = 0;
  // |x| x 1000 truncated to 64 bits; NaN gives 0 and values past the range saturate.
  const double scaled = std::fabs(x) * 1000.0;
  uint64_t a = 0;
  // As a double this literal is 2^64, the first value that no longer fits; converting it or more
  // to uint64_t would be undefined.
  if (scaled >= 18446744073709551615.0)
    a = UINT64_MAX;
  else if (scaled > 0)
    a = static_cast<uint64_t>(scaled);
  // Trailing zeros are skipped until a nonzero digit turns up, later zeros are kept. 12.5 scales
  // to 12500: two zeros are skipped, 5 is stored, then the point, then 12. For 2.0 nothing is
  // stored here, so the point is left out too.
  bool fraction = false;
  for (int i = 0; i < 3; ++i) {
    const int d = static_cast<int>(a % 10);
    a /= 10;
    if (d == 0 && !fraction) continue;
    fraction = true;
    Append(d);
  }
  if (fraction) Append(GLYPH_POINT);
  AppendInteger(a);
  if (x < 0) Append(GLYPH_MINUS);
}

std::string AeLayerNumber::Glyphs() const {
  std::string s;
  for (int i = count_ - 1; i >= 0; --i)
    s += img_[i] == GLYPH_POINT ? '.' : img_[i] == GLYPH_MINUS ? '-' : char('0' + img_[i]);
  return s;
}

void AeLayerNumber::Disp(AePlayer& player, const AeFrameData& record) {
  const float sx = record.XX, sy = record.XY;
  // The record's XX and XY are the step per glyph. Right alignment starts count_ - 1 steps back so
  // the last glyph lands on the layer's position: three glyphs with a step of 20 sit at -40, -20
  // and 0, against 0, 20 and 40 otherwise.
  float ox = right_ ? -(count_ - 1) * sx : 0.0f;
  float oy = right_ ? -(count_ - 1) * sy : 0.0f;
  const ColorEx col = LayerColor(player, record);
  const Attribute attr = AeAttr(record);
  const int length = atlas_ ? atlas_->Length() : 0;
  for (int i = count_ - 1; i >= 0; --i, ox += sx, oy += sy) {
    const int no = id0_ + img_[i];
    if (no < 0 || no >= length) continue;  // an atlas without point or minus glyphs
    const Atlas::Texture& spr = atlas_->Item(no);
    SetPosAtlas(player, record, spr);
    pos_.X0 += ox, pos_.X1 += ox, pos_.X2 += ox, pos_.X3 += ox;
    pos_.Y0 += oy, pos_.Y1 += oy, pos_.Y2 += oy, pos_.Y3 += oy;
    Sprite::Disp(spr, pos_, col, attr);
  }
}

// ---------------------------------------------------------------------------------------------------
// Text layers

AeLayerText::AeLayerText(std::string str, std::shared_ptr<Text::Environment> env, ColorEx col)
    : Str(std::move(str)), Col(col), Env(std::move(env)) {}

void AeLayerText::SetString(std::string s) {
  Str = std::move(s);
  // Str no longer shows the last number, so the next SetNumber or SetDecimal must rewrite it even
  // when its value is unchanged.
  reset_ = true;
}

void AeLayerText::SetNumber(int64_t v) {
  if (v == number_ && !reset_) return;
  reset_ = false;
  number_ = v;
  Str = std::to_string(v);
}

void AeLayerText::SetDecimal(double x) {
  if (x == decimal_ && !reset_) return;
  reset_ = false;
  decimal_ = x;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", x);
  Str = buf;
}

ColorEx AeLayerText::TextColor(const AePlayer& player, const AeFrameData& record) const {
  ColorEx c = Col * record.Color;
  c.SetA(AeScaleAlpha(c.A(), player.Alpha));
  return c;
}

void AeLayerText::DispAt(AePlayer& player, const AeFrameData& r, float dx, float dy) {
  const float x = player.X + r.XX;
  const float y = player.Y + r.XY;
  // The stored corner leaves out dx and dy, and is set even when there is no style to draw with.
  pos_.X0 = x;
  pos_.Y0 = y;
  if (!Env) return;
  // The style is a shared object, so the pivot is written right before each draw.
  Env->PivotX = r.YX;
  Env->PivotY = r.YY;
  Text::Disp(Str, x + dx, y + dy, TextColor(player, r), *Env, r.XZ, r.XW,
             static_cast<int>(r.Color2.v & 0xFFFFu));
}

void AeLayerText::Disp(AePlayer& player, const AeFrameData& record) {
  DispAt(player, record, 0, 0);
}

void AeLayerTextPos::Disp(AePlayer& player, const AeFrameData& record) {
  DispAt(player, record, POS_X, POS_Y);
}

void AeLayerText3d::Disp(AePlayer& player, const AeFrameData& r) {
  const ColorEx col = TextColor(player, r);
  // The record's X, Y and W triples become columns 0, 1 and 3, the last being the translation, to
  // which the player's position is added. This comes before the Env test, so Matrix() is current
  // even if nothing is drawn.
  mat_ = Platform::Matrix4x4{};
  mat_.m[0][0] = r.XX, mat_.m[0][1] = r.YX, mat_.m[0][3] = r.WX + player.X;
  mat_.m[1][0] = r.XY, mat_.m[1][1] = r.YY, mat_.m[1][3] = r.WY + player.Y;
  mat_.m[2][0] = r.XZ, mat_.m[2][1] = r.YZ, mat_.m[2][3] = r.WZ;
  if (!Env) return;
  Env->PivotX = r.XW;
  Env->PivotY = r.YW;
  // Never clipped by an open mask: the pass base is forced and put back.
  const int saved = Graphic::AddPass;
  Graphic::AddPass = ztest_ ? 3 : 0;
  Text::Disp(Str, mat_, col, *Env);
  Graphic::AddPass = saved;
}

std::shared_ptr<Text::Environment> AeMakeTextEnvironment(const AeLayerDef& def) {
  // Font size: H truncated toward zero, kept in int range.
  float h = def.H;
  // Only NaN differs from itself. It has to go first, because it would pass both clamps below and
  // reach the integer cast.
  if (!(h == h)) h = 0;
  if (h > 1e6f) h = 1e6f;
  if (h < -1e6f) h = -1e6f;
  const int size = static_cast<int>(h);
  const auto align = static_cast<TextAlignment>(AeTextAlignment(def.align));
  std::shared_ptr<Text::Environment> env;
  if (def.outline_width > 0) {
    env = std::make_shared<Text::Environment>(size, align, 0.0f, 0.0f, def.outline_width);
    env->EdgeCol = def.outline_color;
  } else {
    env = std::make_shared<Text::Environment>(size, align, 0.0f, 0.0f, true);
  }
  return env;
}

}  // namespace Qv

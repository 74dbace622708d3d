/*
 * Draws the run's sprites by counting each call and then passing it to the framework unless the
 * null sink is on. RotateSprite() works out four turned corners and goes through the quad
 * overload, so it counts as one sprite. Ae players have their own counter and ignore the sink.
 */
#include "run/scene/run_draw.h"

#include "framework/draw/sprite.h"
#include "framework/text/text.h"
#include "platform/gfx/font.h"
#include "framework/util/math.h"

namespace RunDraw {

namespace {
bool null_sink_ = false;
uint64_t sprite_calls_ = 0;
uint64_t ae_calls_ = 0;
}  // namespace

void SetNullSink(bool on) { null_sink_ = on; }
bool NullSink() { return null_sink_; }
uint64_t SpriteCalls() { return sprite_calls_; }
uint64_t AeCalls() { return ae_calls_; }
void ResetCalls() {
  sprite_calls_ = 0;
  ae_calls_ = 0;
}

void Sprite(const Qv::Atlas::Texture& tex, float x, float y, float w, float h, Qv::ColorEx col,
            Qv::Attribute attr) {
  ++sprite_calls_;
  if (!null_sink_) Qv::Sprite::Disp(tex, x, y, w, h, col, attr);
}

void Sprite(const Qv::Atlas::Texture& tex, const Qv::Rect& rect, Qv::Attribute attr) {
  ++sprite_calls_;
  if (!null_sink_) Qv::Sprite::Disp(tex, rect, attr);
}

void Sprite(const Qv::Atlas::Texture& tex, const Qv::Position4& pos, Qv::ColorEx col, Qv::Attribute attr) {
  ++sprite_calls_;
  if (!null_sink_) Qv::Sprite::Disp(tex, pos, col, attr);
}

void RotateSprite(const Qv::Atlas::Texture& tex, float x, float y, float w, float h, float r, Qv::ColorEx col,
                  bool invincible) {
  // The tables take 65536 units a turn, so 90 degrees becomes 16384; the fraction is dropped.
  const int a = static_cast<int>(r * 65536.0f / 360.0f);
  const float s = Qv::Math::Sin(a);
  const float c = Qv::Math::Cos(a);
  const float bx = -w / 2.0f;
  const float by = -h / 2.0f;
  // The texture's edges are fractions of the box: with w = 256 and X0 = 0.25 the left edge lies at
  // -128 + 64 = -64 from the centre.
  const float u[4] = {bx + tex.X0 * w, bx + tex.X1 * w, bx + tex.X1 * w, bx + tex.X0 * w};
  const float v[4] = {by + tex.Y0 * h, by + tex.Y0 * h, by + tex.Y1 * h, by + tex.Y1 * h};
  float px[4], py[4];
  for (int i = 0; i < 4; ++i) {
    // At 90 degrees s is 1 and c is 0, so a corner at (10, 0) lands at (0, -10) before the centre
    // is added.
    px[i] = c * u[i] + s * v[i] + x;
    py[i] = -s * u[i] + c * v[i] + y;
  }
  Sprite(tex, Qv::Position4(px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3]), col,
         invincible ? Qv::Attribute::PLUS : Qv::Attribute::NORMAL);
}

void Ae(Qv::AePlayer& ae) {
  ++ae_calls_;
  // Always a full Disp: the layers place their quads while they draw, and buttons answer touch from
  // those places. With the null sink the renderer is left out (the caller's render hook), not the player.
  ae.Disp();
}

// Does nothing on a player that is not ready, so call it after loading has finished. Layers
// without a font of their own use the default one.
void PrepareDigits(const Qv::AePlayer& ae) {
  static constexpr std::string_view kChars = "0123456789.,+-x";
  if (!ae.Ready()) return;
  for (int i = 0; i < ae.Length(); ++i) {
    const auto env = ae.Item(i)->Environment();
    if (!env) continue;
    const auto& font = env->GetFont() ? env->GetFont() : Qv::Text::Font();
    if (font) font->RequestCharacters(kChars, env->FontSize);
  }
}

}  // namespace RunDraw

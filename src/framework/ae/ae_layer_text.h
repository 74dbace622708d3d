/*
 * Layers that show a changing value, either as sprites from an atlas or as styled text. Setters
 * convert the value once and remember it, so calls that repeat it cost little, and Disp draws from
 * the cached form. The text classes share one colour calculation; the plane and offset forms also
 * share their drawing path, while the 3D form replaces it with a matrix.
 */
#pragma once
// Number layers (a value composed from digit sprites) and text layers (plane, 3D and offset forms).

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "framework/ae/ae_layer_atlas.h"
#include "framework/text/text.h"
#include "platform/host/types.h"

namespace Qv {

class AeLayerNumber : public AeLayerAtlas {
 public:
  // Glyph codes are offsets from id0_: digits take 0 to 9, so the point is sprite id0_ + 10 and
  // the minus id0_ + 11.
  static constexpr int GLYPH_POINT = 10;
  static constexpr int GLYPH_MINUS = 11;

  // A digit below 1 means natural length; larger values fix the digit count of the integer part
  // and are capped at AE_NUMBER_DIGIT_MAX.
  AeLayerNumber(std::shared_ptr<const Atlas> atlas, int id0, bool right, int digit);
  void SetAtlas(std::shared_ptr<const Atlas> atlas, int id0);

  int64_t Number() const override { return number_; }
  void SetNumber(int64_t v) override;
  double Decimal() const override { return decimal_; }
  void SetDecimal(double x) override;
  void Disp(AePlayer& player, const AeFrameData& record) override;

  // Glyph offsets, most significant first (tests).
  std::string Glyphs() const;
  int Count() const { return count_; }

 private:
  bool Append(int glyph);
  void AppendInteger(uint64_t a);

  // May be null: Disp then treats the atlas as empty and draws no glyph.
  std::shared_ptr<const Atlas> atlas_;
  int id0_ = 0;
  bool dot_ = false;  // not used
  int digit_ = 0;
  bool right_ = false;
  // Must differ from 0, or the constructor's SetNumber(0) would return early and leave the glyph
  // list empty.
  int64_t number_ = -1;
  double decimal_ = 0;
  std::array<uint8_t, AE_NUMBER_GLYPH_MAX> img_{};  // least significant first
  int count_ = 0;
};

class AeLayerText : public AeLayer {
 public:
  AeLayerText(std::string str, std::shared_ptr<Text::Environment> env, ColorEx col);

  std::string Str;
  ColorEx Col;
  // With no style set, the layer draws nothing.
  std::shared_ptr<Text::Environment> Env;

  std::string String() const override { return Str; }
  void SetString(std::string s) override;
  int64_t Number() const override { return number_; }
  void SetNumber(int64_t v) override;
  double Decimal() const override { return decimal_; }
  void SetDecimal(double x) override;
  ColorEx Color() const override { return Col; }
  void SetColor(ColorEx c) override { Col = c; }
  std::shared_ptr<Text::Environment> Environment() const override { return Env; }
  void SetEnvironment(std::shared_ptr<Text::Environment> e) override { Env = std::move(e); }
  void Disp(AePlayer& player, const AeFrameData& record) override;

 protected:
  ColorEx TextColor(const AePlayer& player, const AeFrameData& record) const;
  void DispAt(AePlayer& player, const AeFrameData& record, float dx, float dy);

 private:
  int64_t number_ = std::numeric_limits<int64_t>::max();
  double decimal_ = std::numeric_limits<double>::max();
  // True while Str did not come from a number setter; it makes the next one write Str whatever the
  // remembered value is.
  bool reset_ = true;
};

class AeLayerText3d : public AeLayerText {
 public:
  AeLayerText3d(std::string str, std::shared_ptr<Text::Environment> env, ColorEx col)
      : AeLayerText(std::move(str), std::move(env), col) {}

  bool ZTest() const override { return ztest_; }
  void SetZTest(bool on) override { ztest_ = on; }
  void Disp(AePlayer& player, const AeFrameData& record) override;
  const Platform::Matrix4x4& Matrix() const { return mat_; }

 private:
  Platform::Matrix4x4 mat_{};
  // Picks the pass base that Disp forces while drawing: 3 when on, 0 when off.
  bool ztest_ = true;
};

// A text layer drawn at an extra offset (the news ticker scrolls its line this way).
class AeLayerTextPos : public AeLayerText {
 public:
  AeLayerTextPos(std::string str, std::shared_ptr<Text::Environment> env, ColorEx col)
      : AeLayerText(std::move(str), std::move(env), col) {}

  // Added to the drawing position only; pos_ keeps the position without it.
  float POS_X = 0, POS_Y = 0;

  void Disp(AePlayer& player, const AeFrameData& record) override;
};

// The text style the reader builds for a text layer record.
std::shared_ptr<Text::Environment> AeMakeTextEnvironment(const AeLayerDef& def);

}  // namespace Qv

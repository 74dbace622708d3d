#pragma once
// Base of every Ae layer object. The file reader makes one per layer by kind; screens replace them with
// their own (gauges, placed texts) and talk to all of them through the virtual properties below. A write
// to a property a kind does not have is ignored, so a caption can be written into whatever a layer holds.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ae/ae_model.h"
#include "framework/ae/ae_texture.h"
#include "framework/draw/position4.h"
#include "framework/text/text.h"

namespace Qv {

class AePlayer;

class AeLayer {
 public:
  using EventFunc = std::function<void()>;
  using PreDispFunc = std::function<void(AePlayer&, const AeFrameData&)>;

  AeLayer() = default;
  virtual ~AeLayer() = default;
  AeLayer(const AeLayer&) = delete;
  AeLayer& operator=(const AeLayer&) = delete;

  bool Active = true;   // touch queries answer, buttons show their pressed state
  bool Visible = true;  // drawn (the update step still runs)
  PreDispFunc PreDisp;  // run in the player's update step while the layer is shown

  // --- virtual properties (base: nothing, writes ignored) ---
  virtual AeTexture Texture() const { return {}; }
  virtual void SetTexture(AeTexture) {}
  virtual TexturePtr EngineTexture() const { return {}; }
  virtual void SetEngineTexture(TexturePtr) {}
  virtual std::string String() const { return {}; }
  virtual void SetString(std::string) {}
  virtual int64_t Number() const { return 0; }
  virtual void SetNumber(int64_t) {}
  virtual double Decimal() const { return 0; }
  virtual void SetDecimal(double) {}
  virtual ColorEx Color() const { return ColorEx::White; }
  virtual void SetColor(ColorEx) {}
  virtual std::shared_ptr<Text::Environment> Environment() const { return {}; }
  virtual void SetEnvironment(std::shared_ptr<Text::Environment>) {}
  virtual std::shared_ptr<AePlayer> Player() const { return {}; }  // `AePlayer` property
  virtual void SetPlayer(std::shared_ptr<AePlayer>) {}
  virtual EventFunc Event() const { return {}; }
  virtual void SetEvent(EventFunc) {}
  virtual bool ZTest() const { return false; }
  virtual void SetZTest(bool) {}

  // Draw step (base: place only, draw nothing), reset at Play and loop, and place without drawing.
  virtual void Disp(AePlayer& player, const AeFrameData& record) { SetPosNormal(player, record); }
  virtual void Reset() {}
  virtual void UpdatePos(AePlayer& player, const AeFrameData& record) { SetPosNormal(player, record); }

  // Touch queries on the quad of the last Disp or UpdatePos, for finger 0; false while not Active.
  bool Tap() const;
  bool Push() const;
  bool Edge() const;
  bool LongTap() const;
  bool Flick() const;
  bool Drag() const;

  float X() const { return pos_.X0; }
  float Y() const { return pos_.Y0; }
  float W() const { return pos_.X1 - pos_.X0; }
  float H() const { return pos_.Y2 - pos_.Y0; }
  Position4 Pos() const { return pos_; }
  bool CheckHit(float x, float y) const { return pos_.CheckHit(x, y); }

  // The quad of the layer's unit box from a 2D record, mirrored by the player's Flip.
  void SetPosNormal(const AePlayer& player, const AeFrameData& record);

  // Placement maths shared by the kinds: the point (u, v) of the record's unit box.
  struct Frame2d {
    float px, py;  // player position
    float ox, oy;  // origin
    float ax, ay;  // x axis
    float bx, by;  // y axis
    float AtX(float u, float v) const { return px + ox + u * ax + v * bx; }
    float AtY(float u, float v) const { return py + oy + u * ay + v * by; }
  };
  static Frame2d Place(const AePlayer& player, const AeFrameData& record);
  // The record colour with its alpha scaled by the player's Alpha (truncated, clamped to 0..255).
  static ColorEx LayerColor(const AePlayer& player, const AeFrameData& record);

 protected:
  // Off the right edge with no height: nothing hits a layer before it has been placed.
  Position4 pos_{1920.0f, 0.0f, 1921.0f, 0.0f, 1921.0f, 0.0f, 1920.0f, 0.0f};
};

// Draw requests that a layer owns (3D meshes, particle emitters) are queued by pointer; a layer dropped
// after queuing but before its camera has drawn would leave the list pointing at freed memory. Queuing
// through here keeps the request alive until the lists have been emptied at the next frame's start.
class AeDrawKeeper {
 public:
  static void Queue(const std::shared_ptr<DrawObject>& request);
  // Keeps anything else that owns queued requests (a mask) until then.
  static void Keep(std::shared_ptr<const void> owner);
  static size_t Kept() { return kept_.size(); }

 private:
  static inline std::vector<std::shared_ptr<const void>> kept_;
  static inline uint64_t frame_ = UINT64_MAX;
};

// Alpha byte times a factor, truncated; NaN and out-of-range products clamp instead of wrapping.
uint8_t AeScaleAlpha(uint8_t alpha, float factor);

}  // namespace Qv

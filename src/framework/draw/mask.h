#pragma once
// Masks through the shared depth buffer (no stencil). A masking sequence, within one frame and layer:
//   Start(); Clear(); Disp(shape)...; <queue the clipped content>; End();
// The closing quad near the camera shuts the whole view, each shape opens its area by writing the far
// depth, masked content (pass base 1) depth-tests against that, and End's depth clear finishes it.
// One instance runs at most one sequence per frame.

#include <cstdint>

#include "framework/draw/atlas.h"
#include "framework/draw/draw_object.h"
#include "framework/draw/position4.h"

namespace Qv {

class Mask {
 public:
  class DrawSet : public DrawObject {
   public:
    DrawSet* Link = nullptr;
    void Draw() override;
  };
  class DrawSprite : public DrawObject {
   public:
    DrawSprite* Link = nullptr;
    TexturePtr tex_a_;
    Position4 pos_;
    Position4 uv_;
    int pass_ = 0;
    void Draw() override;
    void Clear() override {
      Tex.reset();
      tex_a_.reset();
    }
  };
  class DrawClear : public DrawObject {
   public:
    void Draw() override;
  };

  // Constants for perspective (true) or orthographic layer cameras; the closing quad is sized from the
  // current virtual screen, so Graphic::Init and Resize call it after sizing.
  static void Init(bool three_d);

  Mask();
  ~Mask();
  Mask(const Mask&) = delete;
  Mask& operator=(const Mask&) = delete;

  void Start();
  void Clear(float z = 0.0f);
  void Disp(const TexturePtr& tex, float x, float y, float w, float h, bool disp);
  void Disp(const TexturePtr& tex, const Position4& quad, bool disp);
  void Disp(const Atlas::Texture& spr, float x, float y, float w, float h, bool disp);
  void Disp(const Atlas::Texture& spr, const Position4& quad, bool disp);
  void End();

  static float Near() { return near_; }
  static float NearW() { return near_w_; }
  static float NearH() { return near_h_; }
  static float Far() { return far_; }
  static float Rate() { return rate_; }

 private:
  DrawSet* GetSet();
  DrawSprite* GetSprite();
  void QueueShape(const TexturePtr& tex, const TexturePtr& tex_a, const Position4& pos, const Position4& uv,
                  int pass);

  static inline float near_ = -2665.4927f;
  static inline float near_w_ = 0.36400113f;
  static inline float near_h_ = 0.20491634f;
  static inline float far_ = 7999.5078f;
  static inline float rate_ = 4.0f;

  DrawSet* set_top_ = nullptr;
  DrawSet* set_use_ = nullptr;
  DrawSprite* spr_top_ = nullptr;
  DrawSprite* spr_use_ = nullptr;
  DrawClear draw_clear_;
};

}  // namespace Qv

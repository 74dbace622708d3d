#pragma once
// Textured quads: a whole platform texture or one atlas sprite, by centre and size, by rectangle or by
// explicit corners. Each call writes its four corners into the frame's corner store; consecutive quads of
// one texture, blend and pass on one layer share a single pooled request (a run), whose corners the
// renderer uploads from the store where they lie. Queue order is draw order, as with one request per quad.

#include <cstdint>

#include "framework/draw/atlas.h"
#include "framework/draw/color_ex.h"
#include "framework/draw/draw_object.h"
#include "framework/draw/graphic_types.h"
#include "framework/draw/position4.h"
#include "framework/draw/rect.h"
#include "platform/gfx/gfx.h"

namespace Qv {

class Sprite {
 public:
  // A run of quads: Tex (and tex_a_), attr_ and pass_ are shared by all of them.
  class DrawSprite : public DrawObject {
   public:
    TexturePtr tex_a_;
    Attribute attr_ = Attribute::NORMAL;
    int pass_ = 0;
    int first_ = 0;  // first corner in the frame's corner store
    int quads_ = 0;
    void Draw() override;
    void Clear() override {
      Tex.reset();
      tex_a_.reset();
    }
    // The i-th quad of the run as it was queued (tests).
    Position4 PosOf(int i) const;
    Position4 UvOf(int i) const;
    ColorEx ColOf(int i) const;
    const Platform::BatchVertex* CornersOf(int i) const;  // its four corners as stored
  };

  static void Init();
  static void Update();
  static int PoolSize();  // requests in the pool, used or not (tests)

  // Platform texture (no alpha texture; pass = Graphic::AddPass).
  static void Disp(const TexturePtr& tex, float x, float y, Attribute attr);
  static void Disp(const TexturePtr& tex, float x, float y, const Position4& uv, Attribute attr);
  static void Disp(const TexturePtr& tex, float x, float y, ColorEx col, Attribute attr);
  static void Disp(const TexturePtr& tex, float x, float y, const Position4& uv, ColorEx col, Attribute attr);
  static void Disp(const TexturePtr& tex, float x, float y, float w, float h, Attribute attr);
  static void Disp(const TexturePtr& tex, float x, float y, float w, float h, const Position4& uv,
                   Attribute attr);
  static void Disp(const TexturePtr& tex, float x, float y, float w, float h, ColorEx col, Attribute attr);
  static void Disp(const TexturePtr& tex, float x, float y, float w, float h, const Position4& uv,
                   ColorEx col, Attribute attr);
  static void Disp(const TexturePtr& tex, const Rect& rect, Attribute attr);
  static void Disp(const TexturePtr& tex, const Rect& rect, const Position4& uv, Attribute attr);
  static void Disp(const TexturePtr& tex, const Rect& rect, ColorEx col, Attribute attr);
  static void Disp(const TexturePtr& tex, const Rect& rect, const Position4& uv, ColorEx col, Attribute attr);
  static void Disp(const TexturePtr& tex, const Position4& pos, Attribute attr);
  static void Disp(const TexturePtr& tex, const Position4& pos, const Position4& uv, Attribute attr);
  static void Disp(const TexturePtr& tex, const Position4& pos, ColorEx col, Attribute attr);
  static void Disp(const TexturePtr& tex, const Position4& pos, const Position4& uv, ColorEx col,
                   Attribute attr);

  // Atlas sprite (the atlas's alpha texture; pass = AddPass, + 4 with an alpha texture). By box or
  // rectangle the sprite's trimmed area is placed inside it.
  static void Disp(const Atlas::Texture& spr, float x, float y, float w, float h, Attribute attr);
  static void Disp(const Atlas::Texture& spr, float x, float y, float w, float h, ColorEx col,
                   Attribute attr);
  static void Disp(const Atlas::Texture& spr, const Rect& rect, Attribute attr);
  static void Disp(const Atlas::Texture& spr, const Rect& rect, ColorEx col, Attribute attr);
  static void Disp(const Atlas::Texture& spr, const Position4& pos, ColorEx col, Attribute attr);
  static void Disp(const Atlas::Texture& spr, const Position4& pos, const Position4& uv, ColorEx col,
                   Attribute attr);

  // Corners of an atlas sprite's trimmed area in a box of centre (x, y) and size w x h, or in a rect.
  static Position4 TrimmedBox(const Atlas::Texture& spr, float x, float y, float w, float h);
  static Position4 TrimmedRect(const Atlas::Texture& spr, const Rect& rect);

 private:
  static DrawSprite* GetDrawObject();
  // A new run on the layer for the quads that follow; nullptr where the layer refused it.
  static DrawSprite* StartRun(LayerObject* layer, const TexturePtr& tex, const TexturePtr& tex_a,
                              Attribute attr, int pass);
  static void Queue(const TexturePtr& tex, const TexturePtr& tex_a, const Position4& pos, const Position4& uv,
                    ColorEx col, Attribute attr, int pass);
};

}  // namespace Qv

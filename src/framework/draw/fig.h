/*
 * Declares two kinds of pooled draw request, a coloured quad and a coloured line, each behind
 * static Disp calls that need no object from the caller. Graphic::Init calls Fig::Init while it
 * sets up drawing, and Graphic::Update calls Fig::Update each frame after the layer lists have
 * been emptied, so by then no layer links to the requests.
 */
#pragma once
// Flat-coloured squares and lines from small pools (the letterbox bars use squares).

#include "framework/draw/color_ex.h"
#include "framework/draw/draw_object.h"
#include "framework/draw/position4.h"
#include "framework/draw/rect.h"

namespace Qv {

class Fig {
 public:
  class Square {
   public:
    class DrawSquare : public DrawObject {
     public:
      // Separate from the Next pointer that the layer list uses, so a request can be linked here
      // and queued on a layer at the same time.
      DrawSquare* Link = nullptr;
      Position4 pos_;
      ColorEx col_;
      void Set(float x, float y, float w, float h, ColorEx col);
      void Set(const Rect& rect, ColorEx col);
      void Set(const Position4& quad, ColorEx col);
      void Draw() override;
    };
    static void Init();
    static void Update();
    static void Disp(float x, float y, float w, float h, ColorEx col);
    static void Disp(const Rect& rect, ColorEx col);
    static void Disp(const Position4& quad, ColorEx col);
    static int PoolSize();

   private:
    static DrawSquare* Take();
    static inline DrawSquare* top_ = nullptr;
    static inline DrawSquare* use_ = nullptr;
  };

  class Line {
   public:
    class DrawLine : public DrawObject {
     public:
      DrawLine* Link = nullptr;
      float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
      ColorEx col_;
      void Set(float x1, float y1, float x2, float y2, ColorEx col);
      void Draw() override;
    };
    static void Init();
    static void Update();
    static void Disp(float x1, float y1, float x2, float y2, ColorEx col);
    static int PoolSize();

   private:
    static DrawLine* Take();
    static inline DrawLine* top_ = nullptr;
    static inline DrawLine* use_ = nullptr;
  };

  static void Init();
  static void Update();
};

}  // namespace Qv

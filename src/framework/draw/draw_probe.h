#pragma once
// A listener that tests install to see a frame as it is drawn: every quad and text queued (with the
// camera layer it went to), the Ae layer that queued them, the order the camera layers emit in, and
// every touch area asked about while touch is enabled. Nothing is installed in the game: each hook is a
// single test of a null pointer.

#include <cstddef>
#include <cstdint>

#include "framework/draw/color_ex.h"
#include "framework/draw/position4.h"

namespace Qv {

class AeLayer;
class AePlayer;
class LayerObject;

class DrawProbe {
 public:
  virtual ~DrawProbe() = default;

  // A textured or flat quad queued on `layer` (virtual coordinates), with its colour and pass.
  virtual void Quad(const LayerObject* layer, const Position4& pos, ColorEx col, int pass) = 0;
  // A text queued on `layer`: its string and the box around its glyphs (empty when it has none).
  virtual void Text(const LayerObject* layer, const char* str, size_t len, bool has_glyphs, float x0,
                    float y0, float x1, float y1, ColorEx col, int pass) = 0;
  // What is queued between these two calls is the Ae layer's (no nesting is lost: a layer that plays a
  // child player brackets the child's layers inside its own).
  virtual void LayerBegin(const AePlayer& player, int no, const AeLayer& layer) = 0;
  virtual void LayerEnd() = 0;
  // A camera layer about to draw its list (in the frame's drawing order).
  virtual void Emit(const LayerObject* layer) = 0;
  // A touch area asked about (its bounding box); `owner` is the Ae layer that asked, or null.
  virtual void TouchArea(const AeLayer* owner, float x0, float y0, float x1, float y1) = 0;

  static inline DrawProbe* Sink = nullptr;
};

}  // namespace Qv

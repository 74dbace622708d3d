#pragma once
// One camera layer: a platform camera plus the list of draw requests queued for it this frame.
// The camera is renderer state owned by the layer (no scene object); move it with Camera()->SetPosition.

#include <cstdint>

#include "framework/draw/draw_object.h"
#include "framework/draw/graphic_types.h"
#include "platform/gfx/gfx.h"

namespace Qv {

class LayerObject {
 public:
  LayerObject() = default;
  ~LayerObject();
  LayerObject(const LayerObject&) = delete;
  LayerObject& operator=(const LayerObject&) = delete;

  // Background black, the given clear flags and depth, then Resize. The camera's draw callback emits.
  void Init(Platform::Camera* camera, bool three_d, Layer layer, int depth, uint8_t clear_flags);
  Platform::Camera* Camera() const { return camera_; }
  bool ThreeD() const { return three_d_; }
  Layer GetLayer() const { return layer_; }
  // Projection for the current virtual screen size.
  void Resize();
  // Empties the list; every request drops its texture.
  void Clear();
  void Disp(DrawObject* request);
  // Takes a request out of the list (a request destroyed before the list was emptied).
  void Remove(DrawObject* request);
  // Draws the list in queue order (the camera's draw callback).
  void Emit();

  DrawObject* First() const { return start_; }
  DrawObject* Last() const { return now_; }
  static Platform::ColorF ColorFOf(uint32_t rgba);
  int Count() const;

 private:
  Platform::Camera* camera_ = nullptr;
  bool three_d_ = true;
  Layer layer_ = Layer::MAIN;
  DrawObject* start_ = nullptr;
  DrawObject* now_ = nullptr;
};

}  // namespace Qv

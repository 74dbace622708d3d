#pragma once
// Base of every draw request, and the render state shared by all requests while a layer emits.
//
// Requests are queued during the task walk (Disp appends to the target layer's list, no allocation) and
// drawn when the layer's camera renders. Inside Draw, requests switch state through SetMaterial*: a
// switch is skipped when material, texture and pass are unchanged, so neighbouring quads of one atlas
// and blend mode go out as one batch.

#include <cstdint>
#include <memory>

#include "platform/gfx/texture.h"

namespace Platform {
class Material;
}

namespace Qv {

class LayerObject;

using TexturePtr = std::shared_ptr<Platform::Texture>;

class DrawObject {
 public:
  // A request destroyed while still queued takes itself out of its layer's list.
  virtual ~DrawObject();
  DrawObject() = default;
  DrawObject(const DrawObject&) = delete;
  DrawObject& operator=(const DrawObject&) = delete;

  DrawObject* Next = nullptr;  // following request in the layer's list (written by the layer)
  TexturePtr Tex;              // texture of the request; dropped when the list is emptied

  // Appends to Graphic::TargetLayer; nothing when there is none. A request queued again in the same
  // frame is left where it is (queuing it twice would cut the list).
  void Disp();
  // The list it sits in this frame; null when it is in none.
  LayerObject* QueuedLayer() const { return queued_layer_; }
  // Drops the request's texture references (every kind drops all it holds).
  virtual void Clear() { Tex.reset(); }
  virtual void Draw() {}

  // --- state switches, for Draw implementations ---
  static void SetMaterial(const Platform::Material* m, int pass);
  static void SetMaterial(Platform::Material* m, const TexturePtr& t, int pass);
  static void SetMaterial(Platform::Material* m, const TexturePtr& t, const TexturePtr& ta, int pass);
  static void SetMaterialLine(const Platform::Material* m, int pass);
  static void SetMaterialMesh(Platform::Material* m, const TexturePtr& t, int pass);
  static void SetMaterialMesh(Platform::Material* m, const TexturePtr& t, const TexturePtr& ta, int pass);
  static void SetMaterialNull();
  // Ends the open batch if there is one (end of a layer's emission).
  static void CloseBatch();

  static constexpr int PASS_LINE = 0x1000;
  static constexpr int PASS_MESH = 0x2000;

  // Render state of the current emission.
  static inline bool EndCall = false;
  static inline const Platform::Material* NowMat = nullptr;
  static inline const Platform::Texture* NowTex = nullptr;  // compared only, never owned
  static inline int NowPass = 0;

 private:
  friend class LayerObject;
  uint64_t queued_frame_ = UINT64_MAX;   // Graphic frame number of the last queue
  LayerObject* queued_layer_ = nullptr;  // list it sits in; cleared when that list is emptied
};

}  // namespace Qv

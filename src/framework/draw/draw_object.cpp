/*
 * Queues draw requests on the target layer and switches the render state while they are drawn.
 * Disp records the frame and the layer, which lets it ignore a second call and lets the destructor
 * find the list. The SetMaterial functions share static state describing the current batch: they
 * return early when the wanted state is already set, otherwise they end the batch, record the new
 * state and set the pass.
 */
#include "framework/draw/draw_object.h"

#include "framework/draw/graphic.h"
#include "platform/gfx/gfx.h"

namespace Qv {

DrawObject::~DrawObject() {
  if (queued_layer_ != nullptr) queued_layer_->Remove(this);
}

void DrawObject::Disp() {
  LayerObject* layer = Graphic::TargetLayer;
  if (layer == nullptr) return;
  // A request sits in at most one list once per frame: queuing it again would end the list with it and
  // drop everything queued in between.
  if (queued_frame_ == Graphic::FrameNo()) return;
  queued_frame_ = Graphic::FrameNo();
  queued_layer_ = layer;
  layer->Disp(this);
}

void DrawObject::CloseBatch() {
  // EndCall is true only between a Begin and its End, so a call with nothing open does nothing.
  if (EndCall) Platform::Gfx::End();
  EndCall = false;
}

void DrawObject::SetMaterial(const Platform::Material* m, int pass) {
  if (NowMat == m && NowPass == pass) return;
  CloseBatch();
  NowMat = m;
  NowTex = nullptr;
  NowPass = pass;
  Platform::Gfx::SetPass(m, pass);
  Platform::Gfx::BeginQuads();
  EndCall = true;
}

void DrawObject::SetMaterial(Platform::Material* m, const TexturePtr& t, int pass) {
  if (NowMat == m && NowTex == t.get() && NowPass == pass) return;
  CloseBatch();
  NowMat = m;
  NowTex = t.get();
  NowPass = pass;
  if (m != nullptr) m->SetMainTexture(t);
  Platform::Gfx::SetPass(m, pass);
  Platform::Gfx::BeginQuads();
  EndCall = true;
}

void DrawObject::SetMaterial(Platform::Material* m, const TexturePtr& t, const TexturePtr& ta, int pass) {
  // An atlas's alpha texture always belongs to its colour texture: the colour texture decides.
  if (NowMat == m && NowTex == t.get() && NowPass == pass) return;
  CloseBatch();
  NowMat = m;
  NowTex = t.get();
  NowPass = pass;
  if (m != nullptr) {
    m->SetMainTexture(t);
    if (ta) m->SetAlphaTexture(ta);
  }
  Platform::Gfx::SetPass(m, pass);
  Platform::Gfx::BeginQuads();
  EndCall = true;
}

void DrawObject::SetMaterialLine(const Platform::Material* m, int pass) {
  if (NowMat == m && NowPass == (pass | PASS_LINE)) return;
  CloseBatch();
  NowMat = m;
  NowTex = nullptr;
  // The flag keeps a line batch apart from a quad batch of the same material and pass; SetPass
  // still gets the plain pass.
  NowPass = pass | PASS_LINE;
  Platform::Gfx::SetPass(m, pass);
  Platform::Gfx::BeginLines();
  EndCall = true;
}

void DrawObject::SetMaterialMesh(Platform::Material* m, const TexturePtr& t, int pass) {
  SetMaterialMesh(m, t, nullptr, pass);
}

void DrawObject::SetMaterialMesh(Platform::Material* m, const TexturePtr& t, const TexturePtr& ta, int pass) {
  if (NowMat == m && NowTex == t.get() && NowPass == (pass | PASS_MESH)) return;
  CloseBatch();
  NowMat = m;
  NowTex = t.get();
  NowPass = pass | PASS_MESH;
  if (m != nullptr) {
    m->SetMainTexture(t);
    if (ta) m->SetAlphaTexture(ta);
  }
  // No Begin follows, so EndCall stays false and the next switch has no batch to end.
  Platform::Gfx::SetPass(m, pass);
}

void DrawObject::SetMaterialNull() {
  CloseBatch();
  // With NowMat null, the next switch to a real material cannot take the early return.
  NowMat = nullptr;
}

}  // namespace Qv

/*
 * Keeps a singly linked list of draw requests for one camera and draws it when the camera calls
 * back. Disp appends at the tail and Emit walks from the head, so queue order is draw order; Clear
 * unlinks everything for the next frame. The links live in the requests themselves, so a request
 * can be in one list at a time and must be removed before it is destroyed.
 */
#include "framework/draw/layer_object.h"

#include <cmath>

#include "framework/core/define.h"
#include "framework/draw/draw_probe.h"
#include "framework/draw/graphic.h"

namespace Qv {

LayerObject::~LayerObject() {
  // Requests can outlive the layer, so their queued_layer_ is reset before it would dangle.
  Clear();
  if (camera_ != nullptr) Platform::Gfx::DestroyCamera(camera_);
}

void LayerObject::Init(Platform::Camera* camera, bool three_d, Layer layer, int depth, uint8_t clear_flags) {
  camera_ = camera;
  three_d_ = three_d;
  layer_ = layer;
  if (camera_ != nullptr) {
    camera_->SetBackgroundColor(ColorFOf(Define::BACK_COLOR));
    camera_->SetClearFlags(clear_flags);
    camera_->SetDepth(static_cast<float>(depth));
    // The callback holds this, so the layer has to stay at one address for as long as the camera
    // can call it.
    camera_->SetDrawCallback([this] { Emit(); });
  }
  Resize();
}

// The top byte becomes the first component and the lowest the last: 0xFF000080 gives 1, 0, 0 and
// about 0.5.
Platform::ColorF LayerObject::ColorFOf(uint32_t rgba) {
  constexpr float k = 1.0f / 255.0f;
  return Platform::ColorF{((rgba >> 24) & 0xFF) * k, ((rgba >> 16) & 0xFF) * k, ((rgba >> 8) & 0xFF) * k,
                          (rgba & 0xFF) * k};
}

void LayerObject::Resize() {
  if (camera_ == nullptr) return;
  if (three_d_) {
    // At z = 0 one unit is one virtual pixel.
    const float fov = std::atan2(Graphic::ScreenH * 0.5f, Define::THREE_D_FAR) * 360.0f / 3.14159265f;
    camera_->SetPerspective(fov, 1.0f, 10667.011f);
    camera_->SetPosition({0.0f, 0.0f, -Define::THREE_D_FAR});
  } else {
    camera_->SetOrthographic(Graphic::ScreenH * 0.5f, -1.0f, 1.0f);
    camera_->SetPosition({0.0f, 0.0f, 0.0f});
  }
}

void LayerObject::Clear() {
  for (DrawObject* d = start_; d != nullptr;) {
    DrawObject* next = d->Next;
    d->Clear();
    d->Next = nullptr;
    d->queued_layer_ = nullptr;
    d = next;
  }
  start_ = nullptr;
  now_ = nullptr;
}

void LayerObject::Disp(DrawObject* request) {
  if (request == nullptr) return;
  if (start_ == nullptr) {
    start_ = request;
  } else {
    now_->Next = request;
  }
  now_ = request;
  request->Next = nullptr;
}

void LayerObject::Remove(DrawObject* request) {
  DrawObject* prev = nullptr;
  for (DrawObject* d = start_; d != nullptr; prev = d, d = d->Next) {
    if (d != request) continue;
    if (prev == nullptr) {
      start_ = d->Next;
    } else {
      prev->Next = d->Next;
    }
    // When the tail goes, now_ steps back, or the next Disp would append behind a request that has
    // left the list.
    if (now_ == d) now_ = prev;
    break;
  }
  request->Next = nullptr;
  request->queued_layer_ = nullptr;
}

void LayerObject::Emit() {
  if (DrawProbe::Sink != nullptr) DrawProbe::Sink->Emit(this);
  Platform::Gfx::PushMatrix();
  DrawObject::EndCall = false;
  DrawObject::NowMat = nullptr;
  for (DrawObject* d = start_; d != nullptr; d = d->Next) d->Draw();
  DrawObject::CloseBatch();
  Platform::Gfx::PopMatrix();
}

int LayerObject::Count() const {
  int n = 0;
  for (DrawObject* d = start_; d != nullptr; d = d->Next) ++n;
  return n;
}

}  // namespace Qv

/*
 * Sets up and tears down the shared drawing state and ties the modules that use it to the frame.
 * Init sizes the virtual screen first, since cameras and mask constants are computed from it, then
 * creates the layers and the pools. Each frame Update empties the layer lists before the pools are
 * rewound, and drawing code then queues into TargetLayer. A host resize repeats the sizing and
 * passes it on to layers, mask and bars.
 */
#include "framework/draw/graphic.h"

#include "framework/ae/ae_layer_particle.h"
#include "framework/core/define.h"
#include "framework/draw/fig.h"
#include "framework/draw/mask.h"
#include "framework/draw/offscreen.h"
#include "framework/draw/sprite.h"
#include "framework/text/text.h"
#include "platform/host/host.h"

namespace Qv {

// One axis keeps its design size and the other grows to match the physical shape. 2400 x 1080 is
// wider than 16:9 and gives 2400 x 1080; 1024 x 768 is narrower and gives 1920 x 1440. A size of
// zero or less falls back to 1920 or 1080.
void Graphic::ComputeSize(int w, int h, float& screen_w, float& screen_h) {
  const float fw = static_cast<float>(w > 0 ? w : 1920);
  const float fh = static_cast<float>(h > 0 ? h : 1080);
  if (fw / fh > ASPECT_RATE) {
    screen_w = fw * 1920.0f / (fh * ASPECT_RATE);
    screen_h = 1080.0f;
  } else {
    screen_w = 1920.0f;
    screen_h = fh * 1080.0f / (fw * 0.5625f);
  }
}

void Graphic::SetSize() {
  // Same fallback as in ComputeSize, so the stored sizes are positive and can be divided by.
  phys_w_ = Platform::Host::ScreenWidth() > 0 ? Platform::Host::ScreenWidth() : 1920;
  phys_h_ = Platform::Host::ScreenHeight() > 0 ? Platform::Host::ScreenHeight() : 1080;
  ComputeSize(phys_w_, phys_h_, ScreenW, ScreenH);
  otv_x_ = ScreenW / static_cast<float>(phys_w_);
  otv_y_ = ScreenH / static_cast<float>(phys_h_);
  vto_x_ = static_cast<float>(phys_w_) / ScreenW;
  vto_y_ = static_cast<float>(phys_h_) / ScreenH;
}

void Graphic::Init() {
  if (initialized_) return;
  // Without a GL context (logic-only tests) the materials still exist; nothing is drawn.
  if (Platform::Host::Initialized()) Platform::Gfx::Init();
  static constexpr const char* kBlend[5] = {"Qv/QvNormal", "Qv/QvPlus", "Qv/QvScreen", "Qv/QvSepia",
                                            "Qv/QvMonochrome"};
  for (int i = 0; i < 5; ++i) MatTable[static_cast<size_t>(i)] = Platform::Gfx::FindMaterial(kBlend[i]);
  MatColor = Platform::Gfx::FindMaterial("Qv/QvColor");
  MatText = Platform::Gfx::FindMaterial("Qv/QvText");
  MatMask = Platform::Gfx::FindMaterial("Qv/QvMask");
  SetSize();
  const bool three_d = Define::THREE_D_CAMERA;
  // BACK clears to a colour while MAIN and FRONT clear nothing, so at their greater depths they
  // draw over what is already there.
  CreateLayer(Layer::BACK, static_cast<int>(LayerDepth::BACK), Platform::CLEAR_SOLID_COLOR, three_d);
  CreateLayer(Layer::MAIN, static_cast<int>(LayerDepth::MAIN), Platform::CLEAR_NOTHING, three_d);
  CreateLayer(Layer::FRONT, static_cast<int>(LayerDepth::FRONT), Platform::CLEAR_NOTHING, three_d);
  SetLayer(Layer::MAIN);
  AddPass = 0;
  Sprite::Init();
  Text::Init();
  Fig::Init();
  AeParticleData::Init();
  Mask::Init(true);
  resize_handler_ = Platform::Host::AddResizeHandler([](int, int) { Resize(); });
  initialized_ = true;
}

void Graphic::Update() {
  ++frame_no_;
  // Lists go before pools: clearing a list follows the Next pointers of requests that the pools
  // are about to hand out again.
  for (auto& layer : layer_) {
    if (layer) layer->Clear();
  }
  Sprite::Update();
  Text::Update();
  Fig::Update();
  // A mask left open (a hidden mask layer opens one that nothing closes) must not clip the next frame.
  AddPass = 0;
}

void Graphic::UpdateAfter() {
  Text::UpdateAfter();
}

void Graphic::Clear() {
  DrawObject::NowTex = nullptr;
  for (Platform::Material* m : MatTable) {
    if (m == nullptr) continue;
    m->SetMainTexture(nullptr);
    m->SetAlphaTexture(nullptr);
  }
  if (MatText != nullptr) MatText->SetMainTexture(nullptr);
  if (MatMask != nullptr) {
    MatMask->SetMainTexture(nullptr);
    MatMask->SetAlphaTexture(nullptr);
  }
}

void Graphic::OnDestroy() {
  if (!initialized_) return;
  Platform::Host::RemoveResizeHandler(resize_handler_);
  resize_handler_ = 0;
  Clear();
  Text::OnDestroy();
  Offscreen::OnDestroy();
  // Must come before Gfx::Shutdown, because a layer's destructor destroys its camera through Gfx.
  for (auto& layer : layer_) layer.reset();
  TargetLayer = nullptr;
  AddPass = 0;
  Platform::Gfx::Shutdown();
  initialized_ = false;
}

void Graphic::Resize() {
  // Comes first because the layer projections, the mask's closing quad and the bars all read the
  // new size.
  SetSize();
  for (auto& layer : layer_) {
    if (layer) layer->Resize();
  }
  Mask::Init(true);
  Offscreen::Init();
}

LayerObject* Graphic::CreateLayer(Layer layer, int depth, uint8_t clear_flags, bool three_d) {
  const int slot = static_cast<int>(layer);
  if (slot < 0 || slot >= LAYER_MAX) return nullptr;
  // Tested before the assignment below destroys the old layer. If that layer was the target,
  // TargetLayer moves to its replacement instead of pointing at freed memory.
  const bool was_target = TargetLayer != nullptr && TargetLayer == layer_[static_cast<size_t>(slot)].get();
  auto obj = std::make_unique<LayerObject>();
  obj->Init(Platform::Gfx::CreateCamera(), three_d, layer, depth, clear_flags);
  layer_[static_cast<size_t>(slot)] = std::move(obj);
  if (was_target) TargetLayer = layer_[static_cast<size_t>(slot)].get();
  return layer_[static_cast<size_t>(slot)].get();
}

void Graphic::DeleteLayer(Layer layer) {
  const int slot = static_cast<int>(layer);
  if (slot < 0 || slot >= LAYER_MAX) return;
  auto& obj = layer_[static_cast<size_t>(slot)];
  if (!obj) return;
  if (TargetLayer == obj.get()) TargetLayer = nullptr;
  obj.reset();
}

LayerObject* Graphic::GetLayer(Layer layer) {
  const int slot = static_cast<int>(layer);
  if (slot < 0 || slot >= LAYER_MAX) return nullptr;
  return layer_[static_cast<size_t>(slot)].get();
}

// An empty or out-of-range slot leaves TargetLayer null, and sprites and mask shapes queued after
// that are dropped.
void Graphic::SetLayer(Layer layer) {
  TargetLayer = GetLayer(layer);
}

void Graphic::ChangePositionOrginalToVirtual(float& x, float& y) {
  // At 1280 x 720 otv_x_ is 1920 / 1280 = 1.5, so x = 640 becomes 960 - 960 = 0, the centre.
  x = otv_x_ * x - ScreenW / 2.0f;
  y = otv_y_ * y - ScreenH / 2.0f;
}

void Graphic::ChangePositionVirtualToOrginal(float& x, float& y) {
  x = vto_x_ * (ScreenW / 2.0f + x);
  y = vto_y_ * (ScreenH / 2.0f + y);
}

}  // namespace Qv

#pragma once
// Drawing facade: the virtual screen (at least 1920 x 1080, centred on the origin, y up), the shared
// materials, and up to 32 camera layers. Drawing code queues into TargetLayer (MAIN unless a caller
// selects another with SetLayer, and then selects MAIN again).

#include <array>
#include <cstdint>
#include <memory>

#include "framework/draw/graphic_types.h"
#include "framework/draw/layer_object.h"
#include "platform/gfx/gfx.h"

namespace Qv {

class Graphic {
 public:
  static constexpr float ASPECT_RATE = 1.7777778f;
  static constexpr int LAYER_MAX = 32;

  static inline float ScreenW = 1920.0f;
  static inline float ScreenH = 1080.0f;
  static inline LayerObject* TargetLayer = nullptr;
  // One per Attribute: "Qv/QvNormal", "Qv/QvPlus", "Qv/QvScreen", "Qv/QvSepia", "Qv/QvMonochrome".
  static inline std::array<Platform::Material*, 5> MatTable{};
  static inline Platform::Material* MatColor = nullptr;  // "Qv/QvColor"
  static inline Platform::Material* MatText = nullptr;   // "Qv/QvText"
  static inline Platform::Material* MatMask = nullptr;   // "Qv/QvMask"
  // Base pass of quads queued now: 0 plain, 1 inside a mask, 3 depth-tested 3D text. Reset every frame.
  static inline int AddPass = 0;

  // Wake-up: renderer and materials, screen size, BACK/MAIN/FRONT, MAIN selected, then sprite pool,
  // text, figure pools and the mask constants.
  static void Init();
  // Start of the frame: lists emptied, pools rewound, text updated, AddPass back to 0.
  static void Update();
  // After the tasks and the bars: text relayout after a font rebuild.
  static void UpdateAfter();
  // Scene change: no shared render state keeps a texture of the old scene.
  static void Clear();
  static void OnDestroy();
  static void Resize();

  static LayerObject* CreateLayer(Layer layer, int depth, uint8_t clear_flags, bool three_d);
  static void DeleteLayer(Layer layer);
  static LayerObject* GetLayer(Layer layer);
  static void SetLayer(Layer layer);

  // Physical pixels (origin bottom left) to virtual coordinates, in place, and back.
  static void ChangePositionOrginalToVirtual(float& x, float& y);
  static void ChangePositionVirtualToOrginal(float& x, float& y);

  // Frames since Init (bumped by Update); draw requests use it to queue at most once per frame.
  static uint64_t FrameNo() { return frame_no_; }
  static bool Initialized() { return initialized_; }
  // Physical size the virtual screen was computed from.
  static int PhysicalWidth() { return phys_w_; }
  static int PhysicalHeight() { return phys_h_; }

  // Virtual screen size for a physical size (the sizing rule, exposed for tests and Resize).
  static void ComputeSize(int w, int h, float& screen_w, float& screen_h);

 private:
  static void SetSize();
  static inline float otv_x_ = 1.0f, otv_y_ = 1.0f;
  static inline float vto_x_ = 1.0f, vto_y_ = 1.0f;
  static inline std::array<std::unique_ptr<LayerObject>, LAYER_MAX> layer_{};
  static inline uint64_t frame_no_ = 0;
  static inline bool initialized_ = false;
  static inline int resize_handler_ = 0;  // host resize subscription while initialised
  static inline int phys_w_ = 1920, phys_h_ = 1080;
};

}  // namespace Qv

#pragma once
// A small engine UI for the list screens: an event system switch, canvases, rectangles with simple
// stacking layouts, and a scroll view with drag, inertia and elastic ends.
//
// Canvas units: a rectangle's Position is the offset of its centre from its parent rectangle's centre
// (y up); a canvas maps its units to screen pixels (origin bottom left, as Input reports them) around
// the screen centre with a scale. Widgets read Input only while the scene has an enabled event system.

#include <vector>

#include "platform/host/object.h"
#include "platform/host/types.h"

namespace Platform {

class Camera;

// The scene's UI input switch. Popups turn it off while they hold the input.
class UiEventSystem : public Component {
 public:
  UiEventSystem();
  ~UiEventSystem() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }

  // The first live event system on an active object (scene objects first), or nullptr.
  static UiEventSystem* Current();
  // Whether `es` still names a live event system (a stale pointer may be tested).
  static bool IsLive(const UiEventSystem* es);
  // UI widgets may read input: an event system exists and is enabled.
  static bool InputOpen();

 private:
  bool enabled_ = true;
  static inline std::vector<UiEventSystem*> live_;
};

// Root of a UI tree.
class UiCanvas : public Component {
 public:
  float Scale = 1.0f;              // screen pixels per canvas unit
  Camera* RenderCamera = nullptr;  // set: the canvas renders through this camera (screen-space-camera)

  // Canvas point to screen pixels and back (around the current screen centre).
  Vector2 CanvasToScreen(Vector2 p) const;
  Vector2 ScreenToCanvas(Vector2 p) const;
};

class UiRect : public Component {
 public:
  enum class Layout { NONE, HORIZONTAL, VERTICAL };

  Vector2 Position{};   // centre relative to the parent rectangle's centre
  Vector2 Size{};       // width, height
  Vector2 Preferred{};  // size a stacking parent gives it; 0 in a component: use Size
  Layout ChildLayout = Layout::NONE;

  // Centre in canvas units (sum over the rectangles above it).
  Vector2 CanvasCenter() const;
  // The canvas above it, or nullptr.
  UiCanvas* Canvas() const;
  // The centre in world space: screen pixels for an overlay canvas (or no canvas, scale 1 around the
  // screen centre); canvas units x scale at z 0 for a canvas with a camera.
  Vector3 WorldPosition() const;
  // Lower-left corner and size in canvas units.
  RectF CanvasRect() const;

  float PreferredWidth() const { return Preferred.x > 0 ? Preferred.x : Size.x; }
  float PreferredHeight() const { return Preferred.y > 0 ? Preferred.y : Size.y; }

  // Places the active children that have a rectangle by their preferred sizes: HORIZONTAL side by
  // side, the group centred; VERTICAL stacked down from the top edge, centred across; then lays out
  // every child the same way.
  static void LayoutTree(SceneObject* obj);
};

// Scrolls its Content rectangle inside its own rectangle (the viewport, on the same object).
class ScrollView : public Component {
 public:
  UiRect* Content = nullptr;
  bool Horizontal = false;
  bool Vertical = true;
  float Elasticity = 0.1f;  // seconds the elastic return takes (roughly); 0: hard clamp
  bool Inertia = true;
  float DecelerationRate = 0.135f;  // velocity kept after one second

  // 0..1 on each axis: x 0 left end, y 0 bottom end (1 top). An axis whose content fits answers 0.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  Vector2 Velocity() const { return velocity_; }
  bool Dragging() const { return dragging_; }

  void Update() override;
  // One step of `dt` seconds (Update uses the frame's unscaled delta). Public for tests.
  void Step(float dt);

 private:
  UiRect* View() const;
  // Content offset range on one axis: [min, max] of Content->Position.
  void Range(int axis, float& lo, float& hi) const;
  float ContentPos(int axis) const;
  void SetContentPos(int axis, float v);

  bool dragging_ = false;
  int finger_ = -1;
  Vector2 last_{};  // last pointer position in canvas units
  Vector2 velocity_{};
  Vector2 drag_raw_{};     // content offset the finger alone asks for
  Vector2 elastic_vel_{};  // smooth-damp state of the elastic return
};

}  // namespace Platform

/*
 * Turns touches into content offsets and lays out stacked rectangles. A scroll step places the
 * content's children, asks the event system whether input is open, then either follows the finger
 * or lets the content spring back or coast. Touches are converted from screen pixels first, so the
 * scroll arithmetic stays in canvas units. The velocity measured during a drag is handed to the
 * free movement, which is what makes a flick carry on.
 */
#include "platform/device/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/host/clock.h"
#include "platform/host/host.h"
#include "platform/input/input.h"

namespace Platform {

// ---------------------------------------------------------------------------------------------------
// UiEventSystem

UiEventSystem::UiEventSystem() {
  live_.push_back(this);
}

UiEventSystem::~UiEventSystem() {
  // The destructor takes the pointer out, so live_ holds only objects that still exist.
  std::erase(live_, this);
}

UiEventSystem* UiEventSystem::Current() {
  UiEventSystem* persistent = nullptr;
  for (UiEventSystem* es : live_) {
    SceneObject* o = es->Owner();
    if (o == nullptr || o->Destroyed() || !o->ActiveWithParents()) continue;
    SceneObject* root = o;
    while (root->Parent() != nullptr) root = root->Parent();
    // A system under a non-persistent root wins at once. A persistent one is only remembered, so
    // the scene's own switch decides even if the persistent one was created earlier.
    if (!root->Persistent()) return es;
    if (persistent == nullptr) persistent = es;
  }
  return persistent;
}

bool UiEventSystem::IsLive(const UiEventSystem* es) {
  // Compares addresses without reading through `es`, which is why a stale pointer can be passed.
  return es != nullptr && std::find(live_.begin(), live_.end(), es) != live_.end();
}

bool UiEventSystem::InputOpen() {
  const UiEventSystem* es = Current();
  // Only the current system counts: another enabled one does not open the input while this one is
  // off.
  return es != nullptr && es->enabled_;
}

// ---------------------------------------------------------------------------------------------------
// UiCanvas

Vector2 UiCanvas::CanvasToScreen(Vector2 p) const {
  // At scale 2 on an 800 x 600 screen, canvas point (10, -5) lands on pixel (420, 290).
  return {p.x * Scale + Host::ScreenWidth() * 0.5f, p.y * Scale + Host::ScreenHeight() * 0.5f};
}

Vector2 UiCanvas::ScreenToCanvas(Vector2 p) const {
  const float s = Scale != 0.0f ? Scale : 1.0f;
  return {(p.x - Host::ScreenWidth() * 0.5f) / s, (p.y - Host::ScreenHeight() * 0.5f) / s};
}

// ---------------------------------------------------------------------------------------------------
// UiRect

Vector2 UiRect::CanvasCenter() const {
  Vector2 c = Position;
  for (SceneObject* o = Owner() ? Owner()->Parent() : nullptr; o != nullptr; o = o->Parent()) {
    // Stops before adding a rectangle on the canvas object, whose centre is the origin for those
    // below. Objects without a rectangle are passed over.
    if (o->Attached<UiCanvas>() != nullptr) break;
    if (const UiRect* r = o->Attached<UiRect>()) {
      c.x += r->Position.x;
      c.y += r->Position.y;
    }
  }
  return c;
}

UiCanvas* UiRect::Canvas() const {
  // Starts at the owner itself, so a rectangle on the canvas object finds that canvas.
  for (SceneObject* o = Owner(); o != nullptr; o = o->Parent())
    if (UiCanvas* c = o->Attached<UiCanvas>()) return c;
  return nullptr;
}

Vector3 UiRect::WorldPosition() const {
  const Vector2 c = CanvasCenter();
  const UiCanvas* canvas = Canvas();
  if (canvas != nullptr && canvas->RenderCamera != nullptr)
    return {c.x * canvas->Scale, c.y * canvas->Scale, 0.0f};
  const Vector2 s = canvas != nullptr ? canvas->CanvasToScreen(c) : UiCanvas{}.CanvasToScreen(c);
  return {s.x, s.y, 0.0f};
}

RectF UiRect::CanvasRect() const {
  const Vector2 c = CanvasCenter();
  return {c.x - Size.x * 0.5f, c.y - Size.y * 0.5f, Size.x, Size.y};
}

void UiRect::LayoutTree(SceneObject* obj) {
  if (obj == nullptr) return;
  const UiRect* self = obj->Attached<UiRect>();
  if (self != nullptr && self->ChildLayout != Layout::NONE) {
    // Side by side: the group centred in the row. Stacked: from the top edge down, centred across.
    float at = self->Size.y * 0.5f;
    if (self->ChildLayout == Layout::HORIZONTAL) {
      float total = 0.0f;
      for (SceneObject* child : obj->Children()) {
        // This test must match the one in the placing loop, or skipped children would widen the
        // total and push the group off centre.
        if (!child->ActiveFlag() || child->Destroyed()) continue;
        if (const UiRect* r = child->Attached<UiRect>()) total += r->PreferredWidth();
      }
      // Widths 100 and 50 give a start of -75 and centres at -25 and 50.
      at = -total * 0.5f;
    }
    for (SceneObject* child : obj->Children()) {
      if (!child->ActiveFlag() || child->Destroyed()) continue;
      UiRect* r = child->Attached<UiRect>();
      if (r == nullptr) continue;
      if (self->ChildLayout == Layout::HORIZONTAL) {
        const float w = r->PreferredWidth();
        r->Position = {at + w * 0.5f, 0.0f};
        at += w;
      } else {
        const float h = r->PreferredHeight();
        // In a parent 200 high, children of 40 and 60 get centres at 80 and 30.
        r->Position = {0.0f, at - h * 0.5f};
        at -= h;
      }
    }
  }
  // Inactive children and those without a rectangle are descended into as well, so their subtrees
  // are laid out too.
  for (SceneObject* child : obj->Children()) LayoutTree(child);
}

// ---------------------------------------------------------------------------------------------------
// ScrollView

namespace {

// Softens a pull past the end: the result keeps the sign of `over` and stays below the view size.
// With a view of 100, a pull of 100 moves the content about 35.5.
float RubberDelta(float over, float view) {
  if (view <= 0.0f) return 0.0f;
  const float a = std::fabs(over);
  return (1.0f - 1.0f / (a * 0.55f / view + 1.0f)) * view * (over < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target (the usual game smooth-damp).
float SmoothDamp(float current, float target, float& vel, float smooth_time, float dt) {
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (vel + omega * change) * dt;
  vel = (vel - omega * temp) * e;
  float out = target + (change + temp) * e;
  // If the step would pass the target, it lands on it with zero velocity instead of swinging back.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    vel = dt > 0.0f ? (out - target) / dt : 0.0f;
  }
  return out;
}

float& Axis(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

UiRect* ScrollView::View() const {
  return Owner() != nullptr ? Owner()->Attached<UiRect>() : nullptr;
}

// Callers check Content and View() first. With a view of 100 and content of 300, both axes range
// from -100 to 100; hi shows the left end on x, lo the top on y. Content of 60 cannot move: both
// limits are -20 on x and 20 on y, keeping it at the left and top.
void ScrollView::Range(int axis, float& lo, float& hi) const {
  const UiRect* view = View();
  const float v = axis == 0 ? view->Size.x : view->Size.y;
  const float c = axis == 0 ? Content->Size.x : Content->Size.y;
  const float hidden = c - v;
  if (axis == 0) {
    // Left aligned at 0, right aligned at 1.
    lo = hidden > 0 ? v * 0.5f - c * 0.5f : c * 0.5f - v * 0.5f;
    hi = c * 0.5f - v * 0.5f;
  } else {
    // Top aligned at 1, bottom aligned at 0.
    lo = v * 0.5f - c * 0.5f;
    hi = hidden > 0 ? c * 0.5f - v * 0.5f : lo;
  }
  if (hi < lo) hi = lo;
}

float ScrollView::ContentPos(int axis) const {
  return axis == 0 ? Content->Position.x : Content->Position.y;
}

void ScrollView::SetContentPos(int axis, float v) {
  (axis == 0 ? Content->Position.x : Content->Position.y) = v;
}

Vector2 ScrollView::NormalizedPosition() const {
  Vector2 n{};
  if (Content == nullptr || View() == nullptr) return n;
  for (int axis = 0; axis < 2; ++axis) {
    float lo, hi;
    Range(axis, lo, hi);
    const float hidden = hi - lo;
    if (hidden <= 0.0f) continue;
    const float p = ContentPos(axis);
    // In a range of -100 to 100, an x offset of 50 gives 0.25 and a y offset of -100 gives 1, the
    // top.
    Axis(n, axis) = axis == 0 ? (hi - p) / hidden : 1.0f - (p - lo) / hidden;
  }
  return n;
}

void ScrollView::SetNormalizedPosition(Vector2 p) {
  if (Content == nullptr || View() == nullptr) return;
  for (int axis = 0; axis < 2; ++axis) {
    float lo, hi;
    Range(axis, lo, hi);
    const float hidden = hi - lo;
    const float t = Axis(p, axis);
    // Inverse of NormalizedPosition. The input is not clamped, so values outside 0..1 put the
    // content past its ends.
    SetContentPos(axis, axis == 0 ? hi - t * hidden : lo + (1.0f - t) * hidden);
    // Without this, leftover speed would carry the content away from the requested place in the
    // next step.
    Axis(velocity_, axis) = 0.0f;
  }
}

void ScrollView::Update() {
  Step(GetClock().UnscaledDeltaTime());
}

void ScrollView::Step(float dt) {
  UiRect* view = View();
  if (Content == nullptr || view == nullptr || Content->Owner() == nullptr) return;
  UiRect::LayoutTree(Content->Owner());
  const UiCanvas* canvas = view->Canvas();
  const UiCanvas plain;
  const UiCanvas& cv = canvas != nullptr ? *canvas : plain;
  const bool axis_on[2] = {Horizontal, Vertical};

  // Input.
  const bool open = UiEventSystem::InputOpen();
  if (!open) {
    // Ends the drag but keeps the velocity, so the content still coasts or springs back while
    // input is closed.
    dragging_ = false;
  } else {
    const auto touches = Input::Touches();
    if (!dragging_) {
      for (const TouchPoint& t : touches) {
        // Only a touch that begins inside the viewport grabs the content; a finger sliding in from
        // outside does not.
        if (t.phase != TouchPhase::BEGAN) continue;
        const Vector2 p = cv.ScreenToCanvas({t.x, t.y});
        const RectF r = view->CanvasRect();
        if (p.x < r.x || p.x > r.x + r.w || p.y < r.y || p.y > r.y + r.h) continue;
        dragging_ = true;
        finger_ = t.finger_id;
        last_ = p;
        // Starts from where the content is now, so catching it in motion causes no jump.
        drag_raw_ = Content->Position;
        velocity_ = {};
        elastic_vel_ = {};
        break;
      }
    } else {
      const TouchPoint* f = nullptr;
      for (const TouchPoint& t : touches)
        if (t.finger_id == finger_) f = &t;
      if (f != nullptr) {
        const Vector2 p = cv.ScreenToCanvas({f->x, f->y});
        const Vector2 d{p.x - last_.x, p.y - last_.y};
        last_ = p;
        for (int axis = 0; axis < 2; ++axis) {
          if (!axis_on[axis]) continue;
          const float before = ContentPos(axis);
          float& raw = Axis(drag_raw_, axis);
          // The unresisted offset is summed separately and the rubber effect computed from it
          // afresh. Applying the effect to the displayed position would compound the resistance
          // frame after frame.
          raw += axis == 0 ? d.x : d.y;
          float lo, hi;
          Range(axis, lo, hi);
          const float vsize = axis == 0 ? view->Size.x : view->Size.y;
          float pos = raw;
          if (Elasticity > 0.0f) {
            if (raw < lo) pos = lo + RubberDelta(raw - lo, vsize);
            if (raw > hi) pos = hi + RubberDelta(raw - hi, vsize);
          } else {
            pos = std::clamp(raw, lo, hi);
          }
          SetContentPos(axis, pos);
          if (dt > 0.0f) {
            float& v = Axis(velocity_, axis);
            // Blends the new speed in by time: a 0.02 s step moves the velocity a fifth of the
            // way, and steps of 0.1 s or more replace it.
            const float k = std::min(1.0f, dt * 10.0f);
            v += ((pos - before) / dt - v) * k;
          }
        }
      }
      // A finger missing from the touch list also ends the drag, and free movement then begins in
      // this same step.
      if (f == nullptr || f->phase == TouchPhase::ENDED || f->phase == TouchPhase::CANCELED)
        dragging_ = false;
    }
  }
  if (dragging_) return;

  // Free movement: elastic return, inertia, clamp.
  for (int axis = 0; axis < 2; ++axis) {
    float& v = Axis(velocity_, axis);
    if (!axis_on[axis]) {
      v = 0.0f;
      continue;
    }
    float lo, hi;
    Range(axis, lo, hi);
    float pos = ContentPos(axis);
    // Signed way back into the range: at -120 with lo at -100 it is 20.
    const float offset = pos < lo ? lo - pos : (pos > hi ? hi - pos : 0.0f);
    if (offset != 0.0f && Elasticity > 0.0f) {
      float& ev = Axis(elastic_vel_, axis);
      // The spring starts with the current speed, so a flick that runs past the end slows there
      // before returning.
      ev = v;
      pos = SmoothDamp(pos, pos + offset, ev, Elasticity, dt);
      v = std::fabs(ev) < 1.0f ? 0.0f : ev;
      // The spring only approaches its target, so the last hundredth of a unit is snapped to
      // finish the return.
      if (std::fabs(pos - std::clamp(pos, lo, hi)) < 0.01f) pos = std::clamp(pos, lo, hi);
    } else if (Inertia) {
      // The rate is per second, so two steps of 0.5 s keep the same share of speed as one of 1 s.
      v *= std::pow(DecelerationRate, dt);
      if (std::fabs(v) < 1.0f) v = 0.0f;
      pos += v * dt;
    } else {
      v = 0.0f;
    }
    // With elasticity on, coasting may overrun the end here; the next step sees the offset and
    // springs back.
    if (Elasticity <= 0.0f) pos = std::clamp(pos, lo, hi);
    SetContentPos(axis, pos);
  }
}

}  // namespace Platform

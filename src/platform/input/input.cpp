/*
 * Turns SDL finger, mouse and key events into one touch list and one back-key answer per frame.
 * OnEvent and the Inject calls only queue raw touch events; the first Touches, BackKeyDown or
 * Update of a frame runs Build, which applies the queue to the finger table and writes the list.
 * Events arriving after that wait for the next frame's build. Build also holds events back, so
 * that a press and its release are seen in different frames however fast they came.
 */
#include "platform/input/input.h"

#include <SDL2/SDL.h>

#include <array>

#include "platform/host/clock.h"
#include "platform/host/host.h"
#include "platform/host/sdl_events.h"

namespace Platform {
namespace {

enum class RawKind : uint8_t { DOWN, MOVE, UP, CANCEL };

// Who produced a finger: the mouse, an SDL touch device's finger, or a test.
struct SourceKey {
  int64_t device = 0;
  int64_t finger = 0;
  bool operator==(const SourceKey&) const = default;
};

// Made-up device numbers keep the mouse and injected fingers apart from each other in the same key
// space.
constexpr int64_t kMouseDevice = -1;
constexpr int64_t kInjectedDevice = -2;

struct RawEvent {
  SourceKey key;
  RawKind kind = RawKind::MOVE;
  float x = 0.0f;
  float y = 0.0f;
};

struct Finger {
  bool used = false;
  SourceKey key;
  float x = 0.0f, y = 0.0f;
  float prev_x = 0.0f, prev_y = 0.0f;
  bool began = false;  // pressed this frame
  bool ended = false;  // released or cancelled this frame
  bool canceled = false;
  bool release_next = false;  // ENDED was delivered: the id is free from the next frame on
};

// Events beyond this within one frame are dropped (moves first); a frame never holds that many.
constexpr size_t kQueueMax = 256;
// Moves stop at 192, which leaves 64 places for presses, releases and cancels; losing a move costs
// less than losing a release, which would leave a finger down.
constexpr size_t kQueueMoveMax = 192;

struct InputState {
  bool registered = false;
  int handler_id = 0;
  int64_t built_frame = -1;
  std::array<RawEvent, kQueueMax> queue{};
  size_t queue_size = 0;
  // Cannot overflow: Build puts each queued event here at most once, and the queue has the same
  // size.
  std::array<RawEvent, kQueueMax> deferred{};
  std::array<Finger, Input::kMaxFingers> fingers{};  // index is the finger id
  std::array<TouchPoint, Input::kMaxFingers> list{};
  size_t list_size = 0;
  bool back_held = false;
  bool back_pressed_pending = false;  // a press seen since the last build
  bool back_down = false;             // this frame's answer
};

InputState& S() {
  static InputState s;
  return s;
}

void Push(const SourceKey& key, RawKind kind, float x, float y) {
  InputState& s = S();
  if (s.queue_size >= kQueueMax) return;
  if (kind == RawKind::MOVE && s.queue_size >= kQueueMoveMax) return;
  s.queue[s.queue_size++] = RawEvent{key, kind, x, y};
}

void CancelAll() {
  InputState& s = S();
  for (const Finger& f : s.fingers) {
    // Queued like other events, so the fingers change only in Build. The last known position goes
    // along.
    if (f.used && !f.ended) Push(f.key, RawKind::CANCEL, f.x, f.y);
  }
}

// Window points to physical pixels, origin bottom left.
void MouseToPixels(uint32_t window_id, int mx, int my, float& x, float& y) {
  // With a window of 800x600 points and a screen of 1600x1200 pixels both scales are 2, so the
  // mouse at (100, 50) becomes (200, 1100). With no window or an empty one the scale stays 1.
  float sx = 1.0f, sy = 1.0f;
  if (SDL_Window* w = SDL_GetWindowFromID(window_id)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(Host::ScreenWidth()) / static_cast<float>(ww);
      sy = static_cast<float>(Host::ScreenHeight()) / static_cast<float>(wh);
    }
  }
  x = static_cast<float>(mx) * sx;
  y = static_cast<float>(Host::ScreenHeight()) - static_cast<float>(my) * sy;
}

void OnEvent(const SDL_Event& ev) {
  const float sw = static_cast<float>(Host::ScreenWidth());
  const float sh = static_cast<float>(Host::ScreenHeight());
  switch (ev.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touches SDL makes from the mouse: the mouse is already finger 0 by itself.
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const SourceKey key{static_cast<int64_t>(ev.tfinger.touchId),
                          static_cast<int64_t>(ev.tfinger.fingerId)};
      const float x = ev.tfinger.x * sw;
      // SDL gives finger positions as fractions from the top left; 0.25 on a screen 1000 high
      // becomes 750 from the bottom.
      const float y = (1.0f - ev.tfinger.y) * sh;
      const RawKind kind = ev.type == SDL_FINGERDOWN ? RawKind::DOWN
                           : ev.type == SDL_FINGERUP ? RawKind::UP
                                                     : RawKind::MOVE;
      Push(key, kind, x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Mouse events SDL synthesises from touches would count every finger twice.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
      float x = 0.0f, y = 0.0f;
      MouseToPixels(ev.button.windowID, ev.button.x, ev.button.y, x, y);
      Push(SourceKey{kMouseDevice, 0}, ev.type == SDL_MOUSEBUTTONDOWN ? RawKind::DOWN : RawKind::UP, x, y);
      break;
    }
    case SDL_MOUSEMOTION: {
      // Motion counts only with the left button held, since a hovering mouse is no finger.
      if (ev.motion.which == SDL_TOUCH_MOUSEID || (ev.motion.state & SDL_BUTTON_LMASK) == 0) break;
      float x = 0.0f, y = 0.0f;
      MouseToPixels(ev.motion.windowID, ev.motion.x, ev.motion.y, x, y);
      Push(SourceKey{kMouseDevice, 0}, RawKind::MOVE, x, y);
      break;
    }
    case SDL_KEYDOWN:
      if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) {
        // Auto-repeat keeps the key held but does not count as a new press.
        if (ev.key.repeat == 0) S().back_pressed_pending = true;
        S().back_held = true;
      }
      break;
    case SDL_KEYUP:
      if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) S().back_held = false;
      break;
    case SDL_WINDOWEVENT:
      // Releases that happen while another window has the input never reach us.
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      CancelAll();
      break;
    default:
      break;
  }
}

// Skips fingers that ended this frame: they keep their slot until the next build but take no more
// events.
Finger* FindActive(const SourceKey& key) {
  for (Finger& f : S().fingers) {
    if (f.used && !f.ended && f.key == key) return &f;
  }
  return nullptr;
}

bool EndedThisFrame(const SourceKey& key) {
  for (const Finger& f : S().fingers) {
    if (f.used && f.ended && f.key == key) return true;
  }
  return false;
}

bool IsDeferred(const SourceKey& key, size_t deferred_count) {
  const InputState& s = S();
  for (size_t i = 0; i < deferred_count; ++i) {
    if (s.deferred[i].key == key) return true;
  }
  return false;
}

void Build() {
  InputState& s = S();
  for (Finger& f : s.fingers) {
    // Slots reported as ended last frame are freed before new events are read, so a press in this
    // build can take the id again.
    if (f.release_next) f = Finger{};
    f.prev_x = f.x;
    f.prev_y = f.y;
    f.began = f.ended = f.canceled = false;
  }

  // A source whose event has to wait keeps all its later events waiting too, so its order holds.
  size_t deferred_count = 0;
  for (size_t i = 0; i < s.queue_size; ++i) {
    const RawEvent& ev = s.queue[i];
    // For a tap, down, up and down again in one frame, the first down is applied, the up is
    // deferred because the finger has just begun, and the second down follows it here. The next
    // build applies the up and defers the second down once more, so the frames show BEGAN, ENDED,
    // BEGAN.
    if (IsDeferred(ev.key, deferred_count)) {
      s.deferred[deferred_count++] = ev;
      continue;
    }
    Finger* f = FindActive(ev.key);
    switch (ev.kind) {
      case RawKind::DOWN: {
        if (f != nullptr) {  // a repeated press is a move
          f->x = ev.x;
          f->y = ev.y;
          break;
        }
        // The old finger still has to be reported as ended in this frame, so the new press of the
        // same source waits.
        if (EndedThisFrame(ev.key)) {
          s.deferred[deferred_count++] = ev;
          break;
        }
        // The lowest free slot is taken, and its index is the id callers see until release.
        for (Finger& slot : s.fingers) {
          if (slot.used) continue;
          slot = Finger{};
          slot.used = true;
          slot.key = ev.key;
          slot.x = slot.prev_x = ev.x;
          slot.y = slot.prev_y = ev.y;
          slot.began = true;
          break;
        }
        break;  // no free id: the finger is ignored
      }
      case RawKind::MOVE:
        if (f == nullptr) break;
        f->x = ev.x;
        f->y = ev.y;
        break;
      case RawKind::UP:
      case RawKind::CANCEL:
        if (f == nullptr) break;
        // Ending it now would hide the press, as a finger has only one phase per frame.
        if (f->began) {
          s.deferred[deferred_count++] = ev;
          break;
        }
        // A cancel leaves the finger where it was; its coordinates are not used, and InjectCancel
        // just passes zeros.
        if (ev.kind == RawKind::UP) {
          f->x = ev.x;
          f->y = ev.y;
        }
        f->ended = true;
        f->canceled = ev.kind == RawKind::CANCEL;
        break;
    }
  }
  // Deferred events go to the front of the queue, ahead of whatever arrives before the next build.
  for (size_t i = 0; i < deferred_count; ++i) s.queue[i] = s.deferred[i];
  s.queue_size = deferred_count;

  s.list_size = 0;
  for (size_t id = 0; id < s.fingers.size(); ++id) {
    Finger& f = s.fingers[id];
    if (!f.used) continue;
    TouchPoint& t = s.list[s.list_size++];
    t.finger_id = static_cast<int>(id);
    t.x = f.x;
    t.y = f.y;
    // The delta spans the whole frame, not single events: moves from 10 to 15 and back to 10 give
    // 0, and the finger counts as STATIONARY. A new finger reports 0 even if it moved after its
    // press.
    t.dx = f.began ? 0.0f : f.x - f.prev_x;
    t.dy = f.began ? 0.0f : f.y - f.prev_y;
    if (f.began) {
      t.phase = TouchPhase::BEGAN;
    } else if (f.ended) {
      t.phase = f.canceled ? TouchPhase::CANCELED : TouchPhase::ENDED;
      // The slot stays used for this frame, so the release can be read and the id is not given
      // away yet.
      f.release_next = true;
    } else if (t.dx != 0.0f || t.dy != 0.0f) {
      t.phase = TouchPhase::MOVED;
    } else {
      t.phase = TouchPhase::STATIONARY;
    }
  }

  // Latches the press for one frame: later presses set only the pending flag and show up in the
  // next build.
  s.back_down = s.back_pressed_pending;
  s.back_pressed_pending = false;
}

// Registered before the host's first poll, so no event of the first frame is missed.
const bool kRegisteredAtStart = (Input::Init(), true);

}  // namespace

void Input::Init() {
  InputState& s = S();
  if (s.registered) return;
  s.registered = true;
  s.handler_id = AddSdlEventHandler(OnEvent);
}

void Input::Shutdown() {
  InputState& s = S();
  if (s.registered) RemoveSdlEventHandler(s.handler_id);
  // Also drops queued events and puts built_frame back to -1, so a later Update registers again
  // and builds afresh.
  s = InputState{};
}

void Input::Update() {
  Init();
  InputState& s = S();
  const int64_t frame = GetClock().FrameCount();
  // Repeated calls within a frame must not build again, or began and ended would be cleared before
  // other readers saw them.
  if (s.built_frame == frame) return;
  s.built_frame = frame;
  Build();
}

std::span<const TouchPoint> Input::Touches() {
  Update();
  const InputState& s = S();
  // The span points into the shared list, which the next build overwrites, so callers should not
  // keep it across frames.
  return std::span<const TouchPoint>(s.list.data(), s.list_size);
}

bool Input::BackKey() {
  Init();
  // Follows the events directly, without waiting for a build, unlike BackKeyDown.
  return S().back_held;
}

bool Input::BackKeyDown() {
  Update();
  return S().back_down;
}

void Input::InjectDown(int64_t source, float x, float y) {
  Push(SourceKey{kInjectedDevice, source}, RawKind::DOWN, x, y);
}
void Input::InjectMove(int64_t source, float x, float y) {
  Push(SourceKey{kInjectedDevice, source}, RawKind::MOVE, x, y);
}
void Input::InjectUp(int64_t source, float x, float y) {
  Push(SourceKey{kInjectedDevice, source}, RawKind::UP, x, y);
}
// Takes the real event path, so other SDL handlers see the key as well. Press and release come
// together: BackKey is false again afterwards, while the pending press still reaches BackKeyDown
// at the next build.
void Input::InjectBackKey() {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  DispatchSdlEvent(key);
  key.type = SDL_KEYUP;
  DispatchSdlEvent(key);
}
void Input::InjectCancel(int64_t source) {
  Push(SourceKey{kInjectedDevice, source}, RawKind::CANCEL, 0.0f, 0.0f);
}

}  // namespace Platform

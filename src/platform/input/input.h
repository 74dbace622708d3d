#pragma once
// Touch and mouse input turned into one touch list per frame, and the back key.
//
// Positions are physical pixels with the origin at the bottom left. The mouse's left button is a
// finger like any other (finger 0 when no real finger is down). Finger ids are the lowest free small
// integers and stay with a finger from its press to its release.
//
// The list of a frame is built on its first query (or by Update) from the events polled so far, so
// the host needs no extra hook. A press and its release that arrive within one frame are delivered
// over two frames (BEGAN, then ENDED), so a fast tap is never lost.

#include <cstdint>
#include <span>

namespace Platform {

enum class TouchPhase : uint8_t { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };

struct TouchPoint {
  int finger_id = 0;
  float x = 0.0f;  // physical pixels, origin bottom left
  float y = 0.0f;
  float dx = 0.0f;  // movement since the previous frame
  float dy = 0.0f;
  TouchPhase phase = TouchPhase::STATIONARY;
};

class Input {
 public:
  static constexpr int kMaxFingers = 10;

  // Registers with the host's event dispatch. Safe to call repeatedly; queries call it too.
  static void Init();
  // Unregisters and forgets every finger and queued event (tests, quit).
  static void Shutdown();

  // Builds this frame's list if it has not been built yet (frames are the clock's frames).
  static void Update();
  static std::span<const TouchPoint> Touches();
  static int TouchCount() { return static_cast<int>(Touches().size()); }

  // Escape (or the phone's back key): held now / pressed this frame.
  static bool BackKey();
  static bool BackKeyDown();

  // Test seams: raw finger events in physical pixels, origin bottom left, queued exactly as SDL's
  // events are. `source` tells fingers apart (any value; the mouse uses its own).
  static void InjectDown(int64_t source, float x, float y);
  static void InjectMove(int64_t source, float x, float y);
  static void InjectUp(int64_t source, float x, float y);
  static void InjectCancel(int64_t source);
  // The back key pressed and released, as the desktop delivers it (Escape down, then up).
  static void InjectBackKey();
};

}  // namespace Platform

#pragma once
// State of two fingers, updated once at the start of every frame, and the gesture questions screens
// ask: held, pressed, released, tap, long tap, flick, drag, and hits against boxes, rectangles, quads
// and circles. A tap is told from a flick or drag by the movement allowance (TAP_OVER_LENGTH) spent by
// the finger's path since the press. Enable silences every gesture query at once (popups, tap effect).
// While the system's select dialog is open (Platform::NativeDialog) no finger reaches the game.
//
// Positions are virtual coordinates: origin at the screen centre, y up.

#include <array>

#include "framework/core/define.h"
#include "framework/draw/position4.h"
#include "framework/draw/rect.h"

namespace Qv {

class Touch {
 public:
  // One finger's record. Written by Update only; read by the queries below.
  struct Data {
    bool Push = false;  // down (also true in the frame of its release)
    bool Edge = false;  // went down this frame
    bool Move = false;  // down, not pressed this frame, and moved this frame
    bool End = false;   // released (or cancelled) this frame
    float X = 0.0f, Y = 0.0f;
    float Dx = 0.0f, Dy = 0.0f;
    float StartX = 0.0f, StartY = 0.0f;
    float LongTapTime = Define::LONG_TAP_TIME;  // real seconds left until a long tap
    float Over = Define::TAP_OVER_LENGTH;       // movement allowance left
    bool Flag = false;                          // in this frame's touch list
    bool push_ = false;                         // down at the end of the last update
  };

  static inline bool Enable = true;

  // Start of every frame, before any task runs.
  static void Update();
  // Back to the state at start (tests, restart).
  static void Reset();

  static bool Push(int no);
  static bool Edge(int no);
  static bool Move(int no);
  static bool End(int no);
  static bool LongTap(int no);
  static float X(int no);
  static float Y(int no);
  static float DeltaX(int no);
  static float DeltaY(int no);
  static float StartX(int no);
  static float StartY(int no);
  // Highest finger id seen this frame + 1.
  static int Count() { return count_; }
  // The whole record (no Enable test); an id outside 0..1 gives an idle record.
  static const Data& Get(int no);

  // Centre box: x - w/2 <= px <= x + w/2, y - h/2 <= py < y + h/2.
  static bool CheckPush(float x, float y, float w, float h, int no);
  static bool CheckEdge(float x, float y, float w, float h, int no);
  static bool CheckTap(float x, float y, float w, float h, int no);
  static bool CheckTapPush(float x, float y, float w, float h, int no);
  static bool CheckLongTap(float x, float y, float w, float h, int no);
  static bool CheckFlick(float x, float y, float w, float h, int no);
  static bool CheckDrag(float x, float y, float w, float h, int no);

  // Rectangle from its lower-left corner: X <= px <= X + W, Y <= py < Y + H.
  static bool CheckPush(const Rect& r, int no);
  static bool CheckEdge(const Rect& r, int no);
  static bool CheckTap(const Rect& r, int no);
  static bool CheckTapPush(const Rect& r, int no);
  static bool CheckLongTap(const Rect& r, int no);
  static bool CheckFlick(const Rect& r, int no);
  static bool CheckDrag(const Rect& r, int no);

  // Quad (Position4::CheckHit).
  static bool CheckPush(const Position4& q, int no);
  static bool CheckEdge(const Position4& q, int no);
  static bool CheckTap(const Position4& q, int no);
  static bool CheckTapPush(const Position4& q, int no);
  static bool CheckLongTap(const Position4& q, int no);
  static bool CheckFlick(const Position4& q, int no);
  static bool CheckDrag(const Position4& q, int no);

  // Circle: (x - px)^2 + (y - py)^2 <= r^2.
  static bool CheckPush(float x, float y, float r, int no);
  static bool CheckEdge(float x, float y, float r, int no);
  static bool CheckTap(float x, float y, float r, int no);
  static bool CheckTapPush(float x, float y, float r, int no);
  static bool CheckLongTap(float x, float y, float r, int no);
  static bool CheckFlick(float x, float y, float r, int no);
  static bool CheckDrag(float x, float y, float r, int no);

  // Two-finger pinch, measured while both fingers are in the list.
  class Pinch {
   public:
    static bool Check() { return Enable && check_; }
    static float Scale() { return scale_; }  // this frame's finger distance over the last frame's
    static float X() { return rx_; }         // centre movement this frame
    static float Y() { return ry_; }

   private:
    friend class Touch;
    static void Update();
    static inline bool check_ = false;
    static inline float len_ = 0.0f;
    static inline float x_ = 0.0f, y_ = 0.0f;
    static inline float rx_ = 0.0f, ry_ = 0.0f;
    static inline float scale_ = 1.0f;
  };

 private:
  template <class Area>
  static bool CheckPushT(const Area& a, int no);
  template <class Area>
  static bool CheckEdgeT(const Area& a, int no);
  template <class Area>
  static bool CheckTapT(const Area& a, int no);
  template <class Area>
  static bool CheckTapPushT(const Area& a, int no);
  template <class Area>
  static bool CheckLongTapT(const Area& a, int no);
  template <class Area>
  static bool CheckFlickT(const Area& a, int no);
  template <class Area>
  static bool CheckDragT(const Area& a, int no);

  static void UpdateFinger(Data& d, bool down, float sx, float sy);

  static std::array<Data, Define::MAX_TOUCH> data_;
  static int count_;
};

}  // namespace Qv

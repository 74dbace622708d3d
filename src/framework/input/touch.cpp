/*
 * Turns the platform's touch list into one record per finger id and answers gesture questions from
 * those records. Update rewrites them once a frame: first the fingers in the list, then those
 * missing from it, and last the pinch, which reads the fresh positions. Each shape overload wraps
 * its arguments in a small area type and forwards to one template per gesture, which tests the
 * record's flags and the area's Contains. Queries change no record, so their order within a frame
 * doesn't matter.
 */
#include "framework/input/touch.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "framework/draw/draw_probe.h"
#include "framework/draw/graphic.h"
#include "platform/device/system_bars.h"
#include "platform/host/clock.h"
#include "platform/input/input.h"

namespace Qv {
namespace {

// The upper y edge is left out so that stacked boxes don't both claim it: at y = 20, Box{0, 0,
// 100, 40} misses and Box{0, 40, 100, 40} hits.
struct Box {
  float x, y, w, h;
  void Probe() const { DrawProbe::Sink->TouchArea(nullptr, x - w / 2, y - h / 2, x + w / 2, y + h / 2); }
  bool Contains(float px, float py) const {
    return x - w / 2.0f <= px && px <= x + w / 2.0f && y - h / 2.0f <= py && py < y + h / 2.0f;
  }
};

// Holds a reference, so it must not outlive the query call that builds it.
struct RectArea {
  const Rect& r;
  void Probe() const { DrawProbe::Sink->TouchArea(nullptr, r.X, r.Y, r.X + r.W, r.Y + r.H); }
  bool Contains(float px, float py) const {
    return r.X <= px && px <= r.X + r.W && r.Y <= py && py < r.Y + r.H;
  }
};

struct QuadArea {
  const Position4& q;
  void Probe() const {
    DrawProbe::Sink->TouchArea(nullptr, std::min({q.X0, q.X1, q.X2, q.X3}),
                               std::min({q.Y0, q.Y1, q.Y2, q.Y3}), std::max({q.X0, q.X1, q.X2, q.X3}),
                               std::max({q.Y0, q.Y1, q.Y2, q.Y3}));
  }
  bool Contains(float px, float py) const { return q.CheckHit(px, py); }
};

// Compares squared lengths, which needs no root. The rim is a hit: an offset of (3, 4) with r = 5
// gives 25 <= 25.
struct Circle {
  float x, y, r;
  void Probe() const { DrawProbe::Sink->TouchArea(nullptr, x - r, y - r, x + r, y + r); }
  bool Contains(float px, float py) const {
    const float dx = x - px, dy = y - py;
    return dx * dx + dy * dy <= r * r;
  }
};

const Touch::Data kIdle{};

bool Valid(int no) {
  return no >= 0 && no < Define::MAX_TOUCH;
}

template <class Area>
bool Current(const Area& a, const Touch::Data& d) {
  return a.Contains(d.X, d.Y);
}
// Areas asked about while touch answers are told to the probe (tests).
template <class Area>
void ProbeArea(const Area& a) {
  if (DrawProbe::Sink != nullptr && Touch::Enable) [[unlikely]]
    a.Probe();
}
// Tests the point where the press began, which stays fixed until the finger's next press.
template <class Area>
bool Start(const Area& a, const Touch::Data& d) {
  return a.Contains(d.StartX, d.StartY);
}

}  // namespace

std::array<Touch::Data, Define::MAX_TOUCH> Touch::data_{};
int Touch::count_ = 0;

const Touch::Data& Touch::Get(int no) {
  return Valid(no) ? data_[no] : kIdle;
}

// Clearing push_ with the rest means a finger still held is taken as a new press by the next
// Update.
void Touch::Reset() {
  data_ = {};
  count_ = 0;
  Enable = true;
  Pinch::check_ = false;
  Pinch::len_ = Pinch::x_ = Pinch::y_ = Pinch::rx_ = Pinch::ry_ = 0.0f;
  Pinch::scale_ = 1.0f;
}

// push_ still holds last frame's state on entry, and comparing it with down tells a press, a hold
// and a release apart.
void Touch::UpdateFinger(Data& d, bool down, float sx, float sy) {
  const bool was = d.push_;
  d.Flag = true;
  d.push_ = down;
  if (was) {
    d.Edge = false;
    d.End = !down;
    if (!down) d.Push = true;
  } else {
    d.Edge = down;
    d.End = false;
  }
  // A release skips this block: it keeps Push and goes on to take the final position, which the
  // tap tests need.
  if (!(was && !down)) {
    d.Push = down;
    if (!down) {
      // A touch first seen already ended; the platform never delivers one, so nothing is lost.
      d.Move = false;
      return;
    }
  }
  float px = sx, py = sy;
  Graphic::ChangePositionOrginalToVirtual(px, py);
  // Compared before X and Y are overwritten. A press is excluded because the old point belongs to
  // an earlier touch.
  d.Move = !d.Edge && d.Push && (px != d.X || py != d.Y);
  d.Dx = px - d.X;
  d.Dy = py - d.Y;
  d.X = px;
  d.Y = py;
  if (d.Edge) {
    d.Dx = d.Dy = 0.0f;
    d.StartX = px;
    d.StartY = py;
    d.LongTapTime = Define::LONG_TAP_TIME;
    d.Over = Define::TAP_OVER_LENGTH;
  } else {
    // Spends path length, not distance from the start: 10 right and 10 back costs 20. Nothing is
    // given back before the next press, so returning to the start can't turn a drag into a tap.
    d.Over -= std::fabs(d.Dx) + std::fabs(d.Dy);
    d.LongTapTime -= Platform::GetClock().UnscaledDeltaTime();
  }
}

void Touch::Update() {
  for (Data& d : data_) d.Flag = false;
  count_ = 0;
  // The system's select dialog takes the fingers while it is over the game: the game sees none (a
  // finger held when it opened is released), so a tap on the dialog reaches no button beneath it.
  const std::span<const Platform::TouchPoint> touches =
      Platform::NativeDialog::Open() ? std::span<const Platform::TouchPoint>() : Platform::Input::Touches();
  for (const Platform::TouchPoint& t : touches) {
    // The id indexes data_ directly, so fingers beyond the table are dropped here.
    if (t.finger_id < 0 || t.finger_id >= Define::MAX_TOUCH) continue;
    // An id bound, not a number of fingers: a list with only finger 1 gives 2.
    if (t.finger_id + 1 > count_) count_ = t.finger_id + 1;
    const bool down = t.phase != Platform::TouchPhase::ENDED && t.phase != Platform::TouchPhase::CANCELED;
    UpdateFinger(data_[t.finger_id], down, t.x, t.y);
  }
  for (Data& d : data_) {
    if (d.Flag) continue;
    if (d.push_) {
      // Gone from the list without an ended phase: this is its release frame, so its next touch is
      // a press again instead of a move from the old point.
      d.push_ = false;
      d.Push = true;
      d.Edge = false;
      d.Move = false;
      d.End = true;
      // There is no new point to measure, so X and Y keep the last known place and a tap is judged
      // from there.
      d.Dx = d.Dy = 0.0f;
      continue;
    }
    // An absent finger gets here on the frame after its release, which is what limits End to one
    // frame. X, Y and the start point keep their last values.
    d.Push = d.Edge = d.Move = d.End = false;
    d.LongTapTime = Define::LONG_TAP_TIME;
    d.Over = Define::TAP_OVER_LENGTH;
  }
  Pinch::Update();
}

// Distance is |dx| + |dy|, so (0, 0) and (30, 40) are 70 apart. The first frame only stores a
// baseline with scale 1. As len_ is replaced each frame, distances 70, 105, 105 give scales 1,
// 1.5, 1. When the pinch ends only check_ falls, so ask Check before using the other values.
void Touch::Pinch::Update() {
  if (count_ <= 1) {
    check_ = false;
    return;
  }
  const Data& a = data_[0];
  const Data& b = data_[1];
  const float d = std::fabs(b.X - a.X) + std::fabs(b.Y - a.Y);
  const float cx = (a.X + b.X) / 2.0f;
  const float cy = (a.Y + b.Y) / 2.0f;
  if (check_) {
    scale_ = d / len_;  // 0/0 or d/0 when the fingers met: left to the floating-point result
    rx_ = cx - x_;
    ry_ = cy - y_;
  } else {
    check_ = true;
    scale_ = 1.0f;
    rx_ = ry_ = 0.0f;
  }
  len_ = d;
  x_ = cx;
  y_ = cy;
}

// Enable masks the answer only; records keep updating, so a finger held while it is off still has
// correct state afterwards.
bool Touch::Push(int no) {
  return Enable && Get(no).Push;
}
bool Touch::Edge(int no) {
  return Enable && Get(no).Edge;
}
bool Touch::Move(int no) {
  return Enable && Get(no).Move;
}
bool Touch::End(int no) {
  return Enable && Get(no).End;
}
// Holds on every frame from the moment the time runs out, the release frame included, as long as
// some movement allowance is left.
bool Touch::LongTap(int no) {
  return Enable && Get(no).LongTapTime <= 0.0f && Get(no).Over > 0.0f;
}
float Touch::X(int no) {
  return Get(no).X;
}
float Touch::Y(int no) {
  return Get(no).Y;
}
float Touch::DeltaX(int no) {
  return Get(no).Dx;
}
float Touch::DeltaY(int no) {
  return Get(no).Dy;
}
float Touch::StartX(int no) {
  return Get(no).StartX;
}
float Touch::StartY(int no) {
  return Get(no).StartY;
}

template <class Area>
bool Touch::CheckPushT(const Area& a, int no) {
  // Comes before the finger is looked at, so the sink hears of the area even when no finger is
  // down.
  ProbeArea(a);
  const Data& d = Get(no);
  return Enable && d.Push && Current(a, d);
}
template <class Area>
bool Touch::CheckEdgeT(const Area& a, int no) {
  ProbeArea(a);
  const Data& d = Get(no);
  return Enable && d.Edge && Current(a, d);
}
template <class Area>
bool Touch::CheckTapT(const Area& a, int no) {
  ProbeArea(a);
  const Data& d = Get(no);
  return Enable && d.End && d.Over > 0.0f && Current(a, d) && Start(a, d);
}
template <class Area>
bool Touch::CheckTapPushT(const Area& a, int no) {
  // Over isn't tested: a finger that slides out and comes back matches again, provided it was
  // pressed inside.
  ProbeArea(a);
  const Data& d = Get(no);
  return Enable && d.Push && Current(a, d) && Start(a, d);
}
template <class Area>
bool Touch::CheckLongTapT(const Area& a, int no) {
  // LongTap is asked first, so the probe is told of the area only while a long tap holds.
  return LongTap(no) && CheckTapPushT(a, no);
}
template <class Area>
bool Touch::CheckFlickT(const Area& a, int no) {
  ProbeArea(a);
  const Data& d = Get(no);
  // Only the press point must be inside; the finger may lift anywhere. Over <= 0 is the opposite
  // of the tap's test, so one release is never both.
  return Enable && d.End && d.Over <= 0.0f && Start(a, d);
}
template <class Area>
bool Touch::CheckDragT(const Area& a, int no) {
  ProbeArea(a);
  const Data& d = Get(no);
  // Push is still true on the release frame, so a drag and a flick can both hold there.
  return Enable && d.Push && d.Over <= 0.0f && Start(a, d);
}

// Defines the four shape overloads of one gesture. A new gesture needs its T template, the
// matching declarations in the class and a line below.
#define QV_TOUCH_SHAPES(Name)                                    \
  bool Touch::Name(float x, float y, float w, float h, int no) { \
    return Name##T(Box{x, y, w, h}, no);                         \
  }                                                              \
  bool Touch::Name(const Rect& r, int no) {                      \
    return Name##T(RectArea{r}, no);                             \
  }                                                              \
  bool Touch::Name(const Position4& q, int no) {                 \
    return Name##T(QuadArea{q}, no);                             \
  }                                                              \
  bool Touch::Name(float x, float y, float r, int no) {          \
    return Name##T(Circle{x, y, r}, no);                         \
  }

QV_TOUCH_SHAPES(CheckPush)
QV_TOUCH_SHAPES(CheckEdge)
QV_TOUCH_SHAPES(CheckTap)
QV_TOUCH_SHAPES(CheckTapPush)
QV_TOUCH_SHAPES(CheckLongTap)
QV_TOUCH_SHAPES(CheckFlick)
QV_TOUCH_SHAPES(CheckDrag)

#undef QV_TOUCH_SHAPES

}  // namespace Qv

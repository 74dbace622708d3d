#pragma once
// A player who does only what the tutorial run's lessons teach: it watches the floors ahead of the
// runner, and as the runner comes to the end of the floor underfoot it taps for a small gap and holds
// the touch for a wide one, letting go once the runner has landed. It knows nothing a player would not
// see: where the runner and the floors are on screen and how fast the course goes by. No mid-air jumps,
// no skill, no dodging.
// Call Step once before each frame; it does nothing outside a running, unpaused run that takes touch.

#include <cstdio>
#include <string>
#include <vector>

#include "framework/input/touch.h"
#include "platform/input/input.h"
#include "run/course/box.h"
#include "run/player/obj_player.h"
#include "run/scene/main_game.h"

namespace E2e {

class LessonPlayer {
 public:
  // A gap as the player judged it.
  struct Gap {
    float width = 0;  // between the two floors
    float rise = 0;   // how much higher the far floor lies (negative: lower)
    bool wide = false;
  };

  // Gaps at least this wide look wide: more than two runners' lengths of open air.
  static constexpr float kWideGap = 2.5f * 128.0f;
  // A tap is a quick touch; a person reacts to the edge coming up about a tenth of a second early.
  static constexpr int kTapFrames = 5;
  static constexpr int kLeadFrames = 6;
  // Nobody holds on for ever: a held touch is let go after landing or after a second and a half.
  static constexpr int kMostHoldFrames = 90;
  // How far ahead of the runner a floor can be seen.
  static constexpr float kSight = 1920.0f;

  // (x, y): where the finger goes down, in screen pixels, clear of the run's buttons.
  LessonPlayer(float x, float y, int finger = 2) : x_(x), y_(y), finger_(finger) {}
  ~LessonPlayer() { Release(); }
  LessonPlayer(const LessonPlayer&) = delete;
  LessonPlayer& operator=(const LessonPlayer&) = delete;

  void Step(const MainGame* run) {
    if (run == nullptr || run->Step() != MainGame::STEP::GAME || run->IsPause() || !Qv::Touch::Enable) {
      Release();
      have_x_ = false;
      return;
    }
    const ObjPlayer& p = run->Player();
    // The course's speed, as seen from one frame to the next.
    if (have_x_ && p.x > last_x_) speed_ = p.x - last_x_;
    last_x_ = p.x;
    have_x_ = true;

    if (down_frames_ >= 0) {
      ++down_frames_;
      if (!p.is_ground) left_ground_ = true;
      const bool let_go = holding_ ? (left_ground_ && p.is_ground) || down_frames_ >= kMostHoldFrames
                                   : down_frames_ >= kTapFrames;
      if (let_go) Release();
      return;
    }
    if (!p.is_ground) return;
    const Box::BoxBuf* under = nullptr;
    for (const auto& b : run->Boxes().boxbuf_)
      if (b.isActive && p.x >= b.x && p.x <= b.x + b.width) under = &b;
    if (under == nullptr) return;
    const float edge = under->x + under->width;
    if (edge - p.x > speed_ * kLeadFrames) return;
    const Box::BoxBuf* next = nullptr;
    for (const auto& b : run->Boxes().boxbuf_)
      if (b.isActive && b.x >= edge && b.x - p.x < kSight && (next == nullptr || b.x < next->x)) next = &b;
    if (next == nullptr) return;
    Gap g;
    g.width = next->x - edge;
    g.rise = (next->y + next->height) - (under->y + under->height);
    g.wide = g.width >= kWideGap;
    // The same gap again (the runner came down short of it) is tried again, not counted again.
    if (next != last_next_ || next->x != last_next_x_) gaps_.push_back(g);
    last_next_ = next;
    last_next_x_ = next->x;
    holding_ = g.wide;
    left_ground_ = false;
    down_frames_ = 0;
    Platform::Input::InjectDown(finger_, x_, y_);
  }
  // Lifts the finger if it is down.
  void Release() {
    if (down_frames_ < 0) return;
    Platform::Input::InjectUp(finger_, x_, y_);
    down_frames_ = -1;
  }
  const std::vector<Gap>& Gaps() const { return gaps_; }
  int Taps() const { return Count(false); }
  int Holds() const { return Count(true); }
  std::string Describe() const {
    std::string s;
    for (const Gap& g : gaps_) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%s%.0f/%+.0f", s.empty() ? "" : " ", g.width, g.rise);
      s += buf;
      s += g.wide ? "H" : "T";
    }
    return s;
  }

 private:
  int Count(bool wide) const {
    int n = 0;
    for (const Gap& g : gaps_) n += g.wide == wide;
    return n;
  }

  float x_, y_;
  int finger_;
  int down_frames_ = -1;
  bool holding_ = false;
  bool left_ground_ = false;
  float last_x_ = 0, speed_ = 0;
  bool have_x_ = false;
  const Box::BoxBuf* last_next_ = nullptr;
  float last_next_x_ = 0;
  std::vector<Gap> gaps_;
};

}  // namespace E2e

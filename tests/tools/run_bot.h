#pragma once
// The run's player for end-to-end tests: a jump held from just before the end of the floor box
// underfoot, on a finger of its own so that taps on the tutorial's windows are never mixed up with it.
// Call Step once before each frame; it does nothing outside a running, unpaused run that takes touch.

#include "framework/input/touch.h"
#include "platform/input/input.h"
#include "run/course/box.h"
#include "run/player/obj_player.h"
#include "run/scene/main_game.h"

namespace E2e {

class RunBot {
 public:
  // (x, y): where the finger goes down, in screen pixels, clear of the run's buttons.
  RunBot(float x, float y, int finger = 2) : x_(x), y_(y), finger_(finger) {}
  ~RunBot() { Release(); }
  RunBot(const RunBot&) = delete;
  RunBot& operator=(const RunBot&) = delete;

  void Step(const MainGame* run) {
    if (run == nullptr || run->Step() != MainGame::STEP::GAME || run->IsPause() || !Qv::Touch::Enable) {
      Release();
      return;
    }
    if (hold_ > 0) {
      if (--hold_ == 0) Release();
      return;
    }
    const ObjPlayer& p = run->Player();
    if (!p.is_ground) return;
    for (const auto& b : run->Boxes().boxbuf_) {
      if (!b.isActive || p.x < b.x || p.x > b.x + b.width) continue;
      if (b.x + b.width - p.x < kLeadDistance) {
        Platform::Input::InjectDown(finger_, x_, y_);
        hold_ = kHoldFrames;
        ++jumps_;
      }
      return;
    }
  }
  // Lifts the finger if it is down.
  void Release() {
    if (hold_ < 0) return;
    Platform::Input::InjectUp(finger_, x_, y_);
    hold_ = -1;
  }
  int Jumps() const { return jumps_; }

 private:
  // How far before a box's end the jump starts, and how long it is held: enough for the widest gap of
  // the development courses at the tutorial's speed.
  static constexpr float kLeadDistance = 260.0f;
  static constexpr int kHoldFrames = 24;

  float x_, y_;
  int finger_;
  int hold_ = -1;
  int jumps_ = 0;
};

}  // namespace E2e

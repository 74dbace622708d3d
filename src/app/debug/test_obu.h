#pragma once
// TestObu: a development scene that shows the header bar on its own (scene "TestObu"): it makes the
// header, fades in once the header's loads are done, and then follows the header's taps (its popups
// and the help page) until they are closed. Development builds only.

#if QV_DEVELOP

#include <cstdint>

#include "framework/core/base_scene.h"

class TestObu : public Qv::BaseScene {
 public:
  static constexpr const char* SCENE_NAME = "TestObu";
  static constexpr float FADE_TIME = 0.5f;
  enum class State : int32_t { NONE = 0, START = 1, FADE_IN = 2, MAIN = 3, HEADER = 4 };

  void Start() override;
  void UpdateMain() override;

  State GetState() const { return state_; }

 private:
  State state_ = State::NONE;
};

#endif  // QV_DEVELOP

#pragma once
// GameStart: the scene component of the boot scene "_Start_". It shows the terms splash from the
// package, starts the start-up sequence once its fade-in is over, and after the sequence has ended (the
// restartable services are up) shows itself DispTime more seconds, fades out and loads FirstScene.

#include <cstdint>
#include <memory>

#include "framework/core/base_scene.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv

class GameStart : public Qv::BaseScene {
 public:
  enum class STATE : int32_t { NONE = 0, IN = 1, MAIN = 2, OUT = 3, EXIT = 4 };

  static constexpr const char* FirstScene = "Title";
  static constexpr float DispTime = 2.0f;
  static constexpr float FADE_TIME = 0.5f;

  void Start() override;
  void UpdateMain() override;
  void OnDestroy() override;

  STATE State() const { return state_; }
  float TimeLeft() const { return time_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }
  const std::shared_ptr<Qv::Atlas>& GetAtlas() const { return atlas_; }

 private:
  STATE state_ = STATE::NONE;
  float time_ = DispTime;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_;
};

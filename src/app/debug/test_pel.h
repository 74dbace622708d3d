#pragma once
// TestPel: a development scene for the options popup (scene "TestPel"): it loads the popup's atlas and
// animations behind the cover, fades in, plays the home music, opens the options popup and, once the
// popup is closed, fades out and leaves for "Home". Development builds only.

#if QV_DEVELOP

#include <cstdint>
#include <memory>

#include "framework/core/base_scene.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
namespace Popup {
class OptionWindow;
}

class TestPel : public Qv::BaseScene {
 public:
  static constexpr const char* SCENE_NAME = "TestPel";
  static constexpr const char* NEXT_SCENE = "Home";
  enum class STEP : int32_t {
    NONE = 0,
    INIT = 1,
    LOAD = 2,
    FIN = 3,
    READY = 4,
    GAME = 5,
    STAGE_CLEAR = 6,
    DEAD_ACT = 7,
    GAMESTATE_END = 8,
    RETRY_FOUT = 9,
    FOUT = 10,
    QUIT = 11,
  };

  void Start() override;
  void UpdateMain() override;
  void OnDestroy() override;

  STEP Step() const { return mStep; }
  const std::shared_ptr<Popup::OptionWindow>& Window() const { return popup; }

 private:
  STEP mStep = STEP::INIT;
  std::shared_ptr<Popup::OptionWindow> popup;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_option_;
  std::shared_ptr<Qv::AePlayer> ae_bgm_button_, ae_se_button_, ae_voice_button_;
};

#endif  // QV_DEVELOP

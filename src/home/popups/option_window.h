#pragma once
// Settings opened from the header bar: three volume sliders (music, effects, voice) that act at once,
// and push notifications on or off. Closing sends the push choice; once the server has taken it, the
// choice goes into the profile and the volumes into the saved settings record.

#include <memory>

#include "data/ui/popup_system.h"
#include "framework/util/life_token.h"

namespace Qv {
class AePlayer;
}

namespace Popup {

class OptionWindow : public BaseWindow {
 public:
  enum class State { NONE = 0, START = 1, MAIN = 2, SLIDE = 3, SAVE_WAIT = 4 };

  OptionWindow(Token t, std::shared_ptr<Qv::AePlayer> ae_bgmbtn, std::shared_ptr<Qv::AePlayer> ae_sebtn,
               std::shared_ptr<Qv::AePlayer> ae_voicebtn, std::shared_ptr<Qv::AePlayer> ae);

  void Update() override;
  void Disp() override;
  void Delete() override;

  static float GetSliderX(float center, float length, float percent);

  State GetState() const { return state_; }
  bool PushInfo() const { return pushinfo_; }
  float CenterX() const { return m_CenterX; }
  float Length() const { return m_Length; }

 protected:
  void Opened() override;

 private:
  void Init();
  void SetPushButton(bool on);
  void SaveProc();
  float* VolumeOf(const std::shared_ptr<Qv::AePlayer>& knob) const;

  State state_ = State::START;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::shared_ptr<Qv::AePlayer> ae_bgm_btn_, ae_se_btn_, ae_voice_btn_;
  std::shared_ptr<Qv::AePlayer> m_Select;
  float m_StartX = 0;
  float m_CenterX = 0;
  float m_Length = 0;
  bool pushinfo_ = false;
  bool initialized_ = false;
  Qv::LifeToken life_;  // the server replies check it
};

}  // namespace Popup

/*
 * Runs the settings popup as a small state machine: wait for the animations, watch for taps,
 * follow a drag, then wait for the server. The sliders write straight into the global sound
 * volumes, while the push choice stays in the popup until it is sent. Track geometry is measured
 * once in Init, and the drag relies on the same centre and length to turn a position into a
 * volume. Back sends the request, and the reply handler alone stores the values and marks the
 * popup done.
 */
#include "home/popups/option_window.h"

#include <algorithm>

#include "data/ids/ae_id.h"
#include "data/ids/resource_id.h"
#include "data/settings/save_load.h"
#include "data/sound/se_player.h"
#include "data/sound/voice_player.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/graphic.h"
#include "framework/input/touch.h"
#include "framework/sound/sound.h"
#include "home/popups/scroll_view_window.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_account.h"
#include "net/user/player_data.h"
#include "net/user/user_data.h"

namespace Popup {

using L = AeId::Option;

OptionWindow::OptionWindow(Token t, std::shared_ptr<Qv::AePlayer> ae_bgmbtn, std::shared_ptr<Qv::AePlayer> ae_sebtn,
                           std::shared_ptr<Qv::AePlayer> ae_voicebtn, std::shared_ptr<Qv::AePlayer> ae)
    : BaseWindow(t),
      ae_(std::move(ae)),
      ae_bgm_btn_(std::move(ae_bgmbtn)),
      ae_se_btn_(std::move(ae_sebtn)),
      ae_voice_btn_(std::move(ae_voicebtn)) {
  m_Select = ae_bgm_btn_;
}

// Init does nothing here if the animations are still loading; the START step calls it again once
// they are ready.
void OptionWindow::Opened() {
  // Nothing turns this off again when the popup closes.
  System::SetLIFO(true);
  Init();
}

// Maps a volume to the knob's x on a track. With centre 320, length 200 and 0.25 the result is 320
// - 100 + 50 = 270; values outside 0 to 1 land on the nearer end.
float OptionWindow::GetSliderX(float center, float length, float percent) {
  return center - length / 2 + std::clamp(percent, 0.0f, 1.0f) * length;
}

// Loads the saved volumes and places the knobs, once only: initialized_ is set at the end, so a
// call that left early can be repeated.
void OptionWindow::Init() {
  if (initialized_ || !ae_ || !ae_->Ready() || !ae_bgm_btn_ || !ae_bgm_btn_->Ready()) return;
  const SaveValue& v = SaveLoad::Data();
  Qv::Bgm::Volume = v.BgmVol;
  Qv::Se::Volume = v.SeVol;
  Qv::Voice::Volume = v.VoiceVol;
  if (const PlayerData* p = UserData::Player()) SetPushButton(p->PushInfo);
  ae_->UpdatePos();
  ae_bgm_btn_->UpdatePos();
  // The travel is the touch strip less one knob width, so a centred knob stays inside the strip:
  // 300 wide with a 40 wide knob gives 260.
  m_Length = ae_->Item(L::BgTapErea)->W() - ae_bgm_btn_->Item(AeId::BtnOptionTap::Volume)->W();
  const Qv::AeLayer* bgm = ae_->Item(L::BtnBgm);
  m_CenterX = bgm->X() + bgm->W() / 2;
  const std::pair<std::shared_ptr<Qv::AePlayer>, int> knobs[] = {
      {ae_bgm_btn_, L::BtnBgm}, {ae_se_btn_, L::BtnSe}, {ae_voice_btn_, L::BtnVoice}};
  // The three knobs share the music track's centre x and length; just the height comes from each
  // knob's own track.
  for (const auto& [knob, track] : knobs) {
    if (!knob) continue;
    const Qv::AeLayer* t = ae_->Item(track);
    knob->X = GetSliderX(m_CenterX, m_Length, *VolumeOf(knob));
    knob->Y = t->Y() + t->H() / 2;
  }
  initialized_ = true;
}

// Returns the address of the live global volume, so writing through it takes effect directly. A
// knob that is neither effects nor voice counts as music.
float* OptionWindow::VolumeOf(const std::shared_ptr<Qv::AePlayer>& knob) const {
  if (knob == ae_se_btn_) return &Qv::Se::Volume;
  if (knob == ae_voice_btn_) return &Qv::Voice::Volume;
  return &Qv::Bgm::Volume;
}

// The choice is remembered even when the animation is not ready; only the lights need the layers.
void OptionWindow::SetPushButton(bool on) {
  pushinfo_ = on;
  if (!ae_ || !ae_->Ready()) return;
  ae_->Item(L::OnBtnLighting)->Visible = on;
  ae_->Item(L::OffBtnLighting)->Visible = !on;
}

void OptionWindow::SaveProc() {
  auto api = Network::Api::Create<Network::ApiChangePushSetting>(pushinfo_, false);
  WebUtility::Connect<Network::ApiChangePushSetting>(
      api, [this, life = life_.Take()](Network::ApiChangePushSetting&) {
        // Must stay the first test: the members below may be touched only while this window
        // exists.
        if (!life) return;
        if (PlayerData* p = UserData::Player()) p->SetPushInfo(pushinfo_);
        SaveValue& v = SaveLoad::Data();
        v.BgmVol = Qv::Bgm::Volume;
        v.SeVol = Qv::Se::Volume;
        v.VoiceVol = Qv::Voice::Volume;
        SaveLoad::Save();
        SetDone(true);
        state_ = State::NONE;
      });
}

void OptionWindow::Update() {
  switch (state_) {
    case State::START:
      if (!ReadyToStart(ae_)) return;
      // MAIN uses all four animations without null tests, so none may be missing or unready past
      // this point.
      for (const auto& k : {ae_bgm_btn_, ae_se_btn_, ae_voice_btn_})
        if (!k || !k->Ready()) return;
      Init();
      for (const auto& a : {ae_, ae_bgm_btn_, ae_se_btn_, ae_voice_btn_}) {
        a->Loop = true;
        a->Play();
      }
      state_ = State::MAIN;
      break;
    case State::MAIN: {
      if (ae_->Item(L::BackBtn)->Tap()) {
        PlayDecision();
        // Set before the request goes out, so that the NONE set by the reply cannot be overwritten
        // by SAVE_WAIT.
        state_ = State::SAVE_WAIT;
        SaveProc();
        return;
      }
      if (ae_->Item(L::OnBtn)->Tap()) {
        PlaySelect();
        SetPushButton(true);
        return;
      }
      if (ae_->Item(L::OffBtn)->Tap()) {
        PlaySelect();
        SetPushButton(false);
        return;
      }
      const auto knob_pushed = [](const std::shared_ptr<Qv::AePlayer>& k) {
        return k->Item(AeId::BtnOptionTap::Volume)->Push();
      };
      std::shared_ptr<Qv::AePlayer> picked;
      // A press on the knob or anywhere on its strip picks the slider. The order decides if areas
      // overlap: music, then effects, then voice.
      if (knob_pushed(ae_bgm_btn_) || ae_->Item(L::BgTapErea)->Push())
        picked = ae_bgm_btn_;
      else if (knob_pushed(ae_se_btn_) || ae_->Item(L::SeTapErea)->Push())
        picked = ae_se_btn_;
      else if (knob_pushed(ae_voice_btn_) || ae_->Item(L::VoTapErea)->Push())
        picked = ae_voice_btn_;
      if (picked) {
        m_Select = picked;
        m_StartX = Qv::Touch::StartX(0);
        state_ = State::SLIDE;
      }
      break;
    }
    case State::SLIDE:
      if (Qv::Touch::Push(0)) {
        // While the touch start is the one stored at the pick, the two start values cancel and the
        // knob sits at the finger, held within the track. With lo 220 and length 200, x 270 gives
        // (270 - 220) / 200 = 0.25. A track without length gives 0 instead of a division by zero.
        const float lo = m_CenterX - m_Length / 2, hi = m_CenterX + m_Length / 2;
        m_Select->X = std::clamp(Qv::Touch::X(0) - Qv::Touch::StartX(0) + m_StartX, lo, hi);
        *VolumeOf(m_Select) = m_Length > 0 ? std::clamp((m_Select->X - lo) / m_Length, 0.0f, 1.0f) : 0.0f;
      } else {
        state_ = State::MAIN;
        // On release a sample sound plays at the level just chosen.
        if (m_Select == ae_se_btn_) SePlayer::Play(Id::Se::se014_coin, 1, 1, false);
        if (m_Select == ae_voice_btn_) VoicePlayer::Play(Id::Voice::voice_sample, 0);
      }
      break;
    case State::SAVE_WAIT:
    case State::NONE:
      break;
  }
}

void OptionWindow::Disp() {
  if (!ae_) return;
  Qv::Graphic::SetLayer(Qv::Layer::FRONT);
  ae_->Disp();
  for (const auto& k : {ae_bgm_btn_, ae_se_btn_, ae_voice_btn_})
    if (k) k->Disp();
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
}

// m_Select shares ownership of one knob, so it has to be released along with the others.
void OptionWindow::Delete() {
  ae_.reset();
  ae_bgm_btn_.reset();
  ae_se_btn_.reset();
  ae_voice_btn_.reset();
  m_Select.reset();
}

}  // namespace Popup

/*
 * Drives a popup for one owned character as a state machine stepped by Update. START fills the
 * layers once the player is ready, START2 opens and places the web page, START3 waits for the
 * touch to end, and MAIN handles the buttons. Lock taps change only lock_now_; nothing is sent
 * until closing, when up to two requests run one after the other and the last reply calls End.
 * state_ is NONE while they are under way, which keeps Update from handling more taps.
 */
#include "home/popups/chara_profile_window.h"

#include "data/ids/ae_id.h"
#include "data/ids/atlas_id.h"
#include "data/master/master_chara.h"
#include "data/master/master_data.h"
#include "data/sound/voice_player.h"
#include "data/ui/ae_scroll_layer.h"
#include "framework/ae/ae_layer_atlas.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "framework/input/touch.h"
#include "home/icon/chara_icon.h"
#include "home/pages/page_util.h"
#include "home/popups/home_text.h"
#include "home/popups/scroll_view_window.h"
#include "home/webview/web_view_manager.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_chara.h"
#include "net/user/chara_data.h"
#include "net/user/user_data.h"

namespace Popup {

namespace {

using L = AeId::CharaProfile;
constexpr int kMarkerCharaProfile = 1;

}  // namespace

CharaProfileWindow::CharaProfileWindow(Token t, int32_t chara_uid, std::shared_ptr<Qv::Atlas> atlas,
                                       std::shared_ptr<Qv::AePlayer> ae, std::shared_ptr<Qv::Atlas> atlas_chara_icon,
                                       std::shared_ptr<Qv::AePlayer> ae_chara_icon,
                                       std::shared_ptr<Qv::Atlas> atlas_chara)
    : BaseWindow(t),
      atlas_(std::move(atlas)),
      ae_(std::move(ae)),
      atlas_chara_icon_(std::move(atlas_chara_icon)),
      ae_chara_icon_(std::move(ae_chara_icon)),
      atlas_chara_(std::move(atlas_chara)),
      chara_uid_(chara_uid) {
  // The page view is this popup's own (made here, destroyed when it closes), not one per opening left
  // behind.
  Home::WebViewManager::Init();
  // Records that Init still needs its Destroy. End clears the flag after doing it, so the
  // destructor does not destroy the page view a second time.
  view_open_ = true;
  const CharaData* c = HomePage::Owned(chara_uid_);
  // Stays false when the record or the master table is missing, so the speaker is then greyed out
  // as for a character whose voice_1 is 0.
  if (c != nullptr && MasterData::Chara() != nullptr)
    voice_existence_ = static_cast<int>(MasterData::Chara()->Item(c->CharaId).voice_1) != 0;
}

CharaProfileWindow::~CharaProfileWindow() {
  if (icon_) icon_->Destroy();
  // Reached with the flag still set only when the popup goes away without passing through End.
  if (view_open_) Home::WebViewManager::Destroy();
}

void CharaProfileWindow::SetVoiceButton() {
  Qv::AeLayer* on = ae_->Item(L::ButtonSpeakerOn);
  on->Visible = on->Active = VoicePlayer::Active();
}

// Shows exactly one of the two lock layers from lock_now_. It must run after each change of
// lock_now_, or the picture and the value sent on closing would disagree.
void CharaProfileWindow::ChangeLock() {
  Qv::AeLayer* close = ae_->Item(L::LockClose);
  Qv::AeLayer* open = ae_->Item(L::LockOpen);
  close->Visible = close->Active = lock_now_;
  open->Visible = open->Active = !lock_now_;
}

// Compares the lock at closing with the one read in START, so only a net change is sent: locked,
// unlocked and locked again sends nothing and ends at once. Otherwise the local record changes and
// the popup ends only when the reply arrives.
void CharaProfileWindow::ChaeckLock() {
  if (lock_now_ == lock_backup_) {
    End();
    return;
  }
  auto api = Network::Api::Create<Network::ApiCharaLock>(chara_uid_, lock_now_, false);
  WebUtility::Connect<Network::ApiCharaLock>(api, [this, life = life_.Take()](Network::ApiCharaLock&) {
    if (!life) return;
    if (CharaData* c = HomePage::Owned(chara_uid_)) c->SetLock(lock_now_);
    End();
  });
}

// Releases the page view and the player and marks the popup done. Because ae_ is null afterwards,
// state_ has to be NONE before the next Update; both paths that lead here see to that.
void CharaProfileWindow::End() {
  Home::WebViewManager::CloseWebView();
  Home::WebViewManager::Destroy();
  view_open_ = false;
  atlas_.reset();
  ae_.reset();
  SetDone(true);
}

void CharaProfileWindow::Update() {
  switch (state_) {
    case State::START: {
      if (!ae_ || !ae_->Ready()) return;
      const CharaData* c = HomePage::Owned(chara_uid_);
      if (c == nullptr) {  // not owned (any more): nothing to show
        End();
        state_ = State::NONE;
        return;
      }
      Qv::AeTexture speaker = ae_->Item(L::ButtonSpeakerOff)->Texture();
      // The index is valid only if the atlas is longer than it; otherwise the texture already on
      // the layer is kept.
      if (atlas_ && atlas_->Length() > AtlasId::Dialog::ButtonSpeakerOff)
        speaker = Qv::AeTexture(atlas_, AtlasId::Dialog::ButtonSpeakerOff);
      if (voice_existence_) {
        ae_->SetItem(L::ButtonSpeakerOff, std::make_shared<Qv::AeLayerAtlas>(speaker));
        SetVoiceButton();
      } else {
        // Without a voice the lit speaker is hidden for good, since MAIN calls SetVoiceButton only
        // when voice_existence_ is set, and an inactive grey layer takes the place of the other
        // one.
        Qv::AeLayer* on = ae_->Item(L::ButtonSpeakerOn);
        on->Visible = on->Active = false;
        auto grey = std::make_shared<AeLayerMono>(speaker);
        grey->Active = false;
        ae_->SetItem(L::ButtonSpeakerOff, grey);
      }
      if (MasterData::Chara() != nullptr)
        ae_->Item(L::CharaName)->SetString(MasterData::Chara()->Item(c->CharaId).disp_name);
      // The tile has its own player, which is hung into the CharaIcon layer below. Disp draws only
      // ae_, so the tile appears as part of it.
      icon_ = std::make_shared<CharaIcon>(atlas_chara_icon_, ae_chara_icon_, atlas_chara_, CharaIcon::Mark::NONE, *c,
                                          kMarkerCharaProfile, false);
      icon_->Start();
      ae_->Item(L::CharaIcon)->SetPlayer(icon_->Ae());
      lock_backup_ = lock_now_ = c->Lock;
      ChangeLock();
      ae_->Loop = true;
      ae_->Play();
      state_ = State::START2;
      break;
    }
    case State::START2: {
      const CharaData* c = HomePage::Owned(chara_uid_);
      Home::WebViewManager::OpenWebView(Home::HomeText::Get(Id::SYSTEM_TEXT::URL_CHARA) +
                                        std::to_string(c != nullptr ? c->CharaId : 0));
      // Positions are brought up to date before the frame is read. SetRect gets the centre and the
      // size: a frame at X 100 with width 400 gives a centre of 300.
      ae_->UpdatePos();
      const Qv::AeLayer* frame = ae_->Item(L::CharaProfile_);
      Home::WebViewManager::SetRect(frame->X() + frame->W() / 2, frame->Y() + frame->H() / 2, frame->W(), frame->H());
      state_ = State::START3;
      break;
    }
    // Holds back the buttons while a touch is still down, so the press that opened the popup is
    // not also taken as a tap inside it.
    case State::START3:
      if (!Qv::Touch::Push(0)) state_ = State::MAIN;
      break;
    case State::MAIN: {
      if (voice_existence_) SetVoiceButton();
      const CharaData* c = HomePage::Owned(chara_uid_);
      if (ae_->Item(L::ButtonClose)->Tap()) {
        PlayDecision();
        // Set before any request goes out, so a second tap cannot start the closing sequence
        // again.
        state_ = State::NONE;
        // A new character needs two steps in order: the new flag is cleared on the server, and
        // only its reply goes on to the lock check. The others go straight to the lock check.
        if (c != nullptr && c->IsNew) {
          auto api = Network::Api::Create<Network::ApiCharaNewFlagDown>(std::vector<int64_t>{chara_uid_}, false);
          WebUtility::Connect<Network::ApiCharaNewFlagDown>(
              api, [this, life = life_.Take()](Network::ApiCharaNewFlagDown&) {
                if (!life) return;
                // The record is looked up again by uid instead of keeping c, because the owned
                // list may have changed while the request was out.
                if (CharaData* r = HomePage::Owned(chara_uid_)) r->DelNew();
                ChaeckLock();
              });
        } else {
          ChaeckLock();
        }
      } else if (ae_->Item(L::LockClose)->Tap()) {
        PlaySelect();
        lock_now_ = false;
        ChangeLock();
      } else if (ae_->Item(L::LockOpen)->Tap()) {
        PlaySelect();
        lock_now_ = true;
        ChangeLock();
      } else if (ae_->Item(L::ButtonSpeakerOn)->Tap() || ae_->Item(L::ButtonSpeakerOff)->Tap()) {
        if (c != nullptr && MasterData::Chara() != nullptr)
          VoicePlayer::Play(MasterData::Chara()->Item(c->CharaId).voice_1, 0);
      }
      break;
    }
    case State::NONE:
      break;
  }
}

void CharaProfileWindow::Disp() {
  DispOn(ae_, static_cast<int>(Qv::Layer::FRONT));
}

void CharaProfileWindow::Delete() {
  ae_.reset();
}

}  // namespace Popup

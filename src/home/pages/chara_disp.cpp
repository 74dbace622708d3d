/*
 * Drives the main page of the home scene as a small state machine: Tap reacts to input in MAIN and
 * picks the next state, and Update carries that state to its end. Open builds the tile of the
 * selected character, and In attaches it to the page's animation, so they run in that order.
 * Leaving for another page plays the exit animation while the target page is being opened. Popups
 * pass through their own wait state and then a shared one that waits for loads. Callers follow the
 * outcome through Done and Result.
 */
#include "home/pages/chara_disp.h"

#include <string>

#include "data/ids/ae_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/loader/loader_system.h"
#include "data/ui/popup_system.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "home/common/amount_text.h"
#include "home/popups/home_text.h"
#include "home/header/header.h"
#include "home/icon/chara_icon.h"
#include "home/pages/page_util.h"
#include "home/popups/chara_profile_window.h"
#include "home/popups/notice_window.h"
#include "home/popups/reward_window.h"
#include "home/scene/home.h"
#include "home/webview/dialog_web_view.h"
#include "net/user/user_data.h"

namespace Home {

namespace {

using L = AeId::Home;
using namespace HomePage;

}  // namespace

// The requests are asynchronous, so nothing may count on the players being ready here. An atlas is
// requested before the player that takes it as an argument.
CharaDisp::CharaDisp(Home* home) : home_(home) {
  ae_ = Loader::AePlayer::LoadAsync(Id::Ae::Home, home_->Atlas, false);
  atlas_list_dialog_ = Loader::Atlas::LoadAsync(Id::Atlas::MailBox);
  ae_list_dialog_ = Loader::AePlayer::LoadAsync(Id::Ae::MailBox, atlas_list_dialog_, false);
  ae_chara_icon_ = Loader::AePlayer::LoadAsync(Id::Ae::CharaIcon, home_->AtlasCharaIcon, false);
  atlas_reward_ = Loader::Atlas::LoadAsync(Id::Atlas::QuestList);
  ae_reward_ = Loader::AePlayer::LoadAsync(Id::Ae::QuestList, atlas_reward_, false);
  ae_reward_get_ = Loader::AePlayer::LoadAsync(Id::Ae::Reward, home_->AtlasDialog, false);
}

CharaDisp::~CharaDisp() {
  Destroy();
}

// Drops the previous tile first, so a failed check leaves the page without one. The player's saved
// uid only has to be positive; the tile itself is built from the scene's SelectCharaUid, which
// must name an owned character.
void CharaDisp::Open() {
  Close();
  if (UserData::Player() == nullptr || UserData::Player()->SelectCharaUID <= 0) return;
  const CharaData* record = Owned(home_->SelectCharaUid);
  if (record == nullptr) return;
  chara_icon_ = std::make_shared<CharaIcon>(home_->AtlasCharaIcon, ae_chara_icon_,
                                            home_->CharaAtlasOf(record->CharaId), CharaIcon::Mark::CHANGE,
                                            *record, AeId::CharaIcon::Home, true);
}

// With the animation, taps are ignored until Update has seen its last frame; without it the page
// is in MAIN at once.
void CharaDisp::In(bool is_anime) {
  done_ = false;
  if (chara_icon_) {
    chara_icon_->Start(nullptr);
    if (Qv::AeLayer* l = AeItem(ae_, L::CharaType1)) l->SetPlayer(chara_icon_->Ae());
  } else if (Qv::AeLayer* l = AeItem(ae_, L::CharaType1)) {
    // Clears the layer, so the player of an earlier tile does not stay attached.
    l->SetPlayer(nullptr);
  }
  UpdateBadge();
  // A ranking of 0 stands for no known rank and shows as a question mark; 27 shows as 27.
  SetText(ae_, L::RunkingText, home_->Ranking == 0 ? std::string("?") : std::to_string(home_->Ranking));
  if (is_anime) {
    PlayOnce(ae_, L::In);
    state_ = State::IN;
  } else {
    PlayLoop(ae_, L::Loop);
    state_ = State::MAIN;
  }
}

// Handles at most one tap per call, in the order of the checks. Result tells the caller where to
// go: 1 is the select page, 2 the combine page, 3 the gacha, and 0 means the page stays.
bool CharaDisp::Tap() {
  if (state_ != State::MAIN) return false;
  if (Tapped(ae_, L::RunkingButton)) {
    Decision();
    DialogWebView::OpenWebView(HomeText::Get(Id::SYSTEM_TEXT::URL_RANKING), nullptr);
    // The web view needs no wait state: the page stays in MAIN and reports done at once.
    done_ = true;
    result_ = 0;
    return true;
  }
  if (Tapped(ae_, L::NoticeButton)) {
    Decision();
    popup_window_ = Popup::System::Open<Popup::NoticeWindow>(atlas_list_dialog_, ae_list_dialog_,
                                                            home_->AeScrollViewQvCoin, home_->ScrollViewQvCoin);
    done_ = false;
    result_ = 0;
    state_ = State::WAIT_NOTICE_WINDOW;
    return true;
  }
  if (Tapped(ae_, L::QuestButton)) {
    Decision();
    popup_window_ = Popup::System::Open<Popup::RewardWindow>(atlas_reward_, ae_reward_, ae_reward_get_,
                                                            home_->AeScrollViewQvCoin, home_->ScrollViewQvCoin);
    done_ = false;
    result_ = 0;
    state_ = State::WAIT_QUEST_WINDOW;
    return true;
  }
  if (Tapped(ae_, L::GachaButton)) {
    Decision();
    done_ = true;
    result_ = 3;
    // Tap does nothing in NONE, so the page takes no more input until In runs again.
    state_ = State::NONE;
    return true;
  }
  if (Tapped(ae_, L::CombineButton)) {
    Decision();
    PlayOnce(ae_, L::Out);
    // The combine page starts opening while the exit animation still plays. done_ stays false
    // until Update has seen both the animation and the loads finish.
    home_->OpenCharaCombine();
    done_ = false;
    result_ = 2;
    state_ = State::CHANGE_SUB_STATE;
    return true;
  }
  // The two remaining actions belong to the tile, so without one there is nothing left to test.
  if (!chara_icon_) return false;
  const CharaIcon::TapType tap = chara_icon_->Tap();
  if (tap == CharaIcon::TapType::CHANGE_BUTTON) {
    Decision();
    PlayOnce(ae_, L::Out);
    home_->OpenCharaSelect();
    done_ = false;
    result_ = 1;
    state_ = State::CHANGE_SUB_STATE;
    return true;
  }
  if (tap == CharaIcon::TapType::LONG_TAP) {
    Decision();
    popup_window_ = home_->OpenCharaProfile(home_->SelectCharaUid);
    done_ = false;
    result_ = 0;
    state_ = State::WAIT_POPUP_WINDOW;
    return true;
  }
  return false;
}

void CharaDisp::Update() {
  // A missing popup counts as finished, so a wait state cannot hang on a window that was never
  // created.
  const bool popup_done = !popup_window_ || popup_window_->Done();
  switch (state_) {
    case State::IN:
      if (EndFrame(ae_)) {
        done_ = true;
        result_ = 0;
        PlayLoop(ae_, L::Loop);
        state_ = State::MAIN;
      }
      break;
    case State::CHANGE_SUB_STATE:
      if (EndFrame(ae_) && !Loader::System::Loading()) {
        // The tile is still part of the picture during the exit animation, so it is destroyed only
        // after the last frame.
        Close();
        done_ = true;
        state_ = State::NONE;
      }
      break;
    case State::WAIT_POPUP_WINDOW:
      if (popup_done) {
        popup_window_.reset();
        // May start new loads, which is why the page goes to WAIT_POPUP_WINDOW2 instead of
        // straight back to MAIN.
        home_->LoadCharaAtlas();
        state_ = State::WAIT_POPUP_WINDOW2;
      }
      break;
    case State::WAIT_NOTICE_WINDOW:
      if (popup_done) {
        auto win = std::dynamic_pointer_cast<Popup::NoticeWindow>(popup_window_);
        // The window's result becomes the badge state, and a popup of another type switches the
        // badge off. It has to be read before popup_window_ is reset, and UpdateBadge has to
        // follow to bring it on screen.
        home_->NoticeBadge = win && win->Result();
        popup_window_.reset();
        UpdateBadge();
        home_->LoadCharaAtlas();
        state_ = State::WAIT_POPUP_WINDOW2;
      }
      break;
    case State::WAIT_QUEST_WINDOW:
      if (popup_done) {
        auto win = std::dynamic_pointer_cast<Popup::RewardWindow>(popup_window_);
        home_->QuestBadge = win && win->Result();
        popup_window_.reset();
        UpdateBadge();
        home_->LoadCharaAtlas();
        state_ = State::WAIT_POPUP_WINDOW2;
      }
      break;
    case State::WAIT_POPUP_WINDOW2:
      if (!Loader::System::Loading()) {
        // The header is refreshed once the loads are over, and skipped when the scene has none at
        // the moment.
        if (Header* header = Header::Instance()) header->UpdateAeString();
        result_ = 0;
        done_ = true;
        state_ = State::MAIN;
      }
      break;
    case State::MAIN:
    case State::NONE:
      break;
  }
}

void CharaDisp::UpdateBadge() {
  SetVisible(ae_, L::NoticeBadge, home_->NoticeBadge);
  SetVisible(ae_, L::QuestBadge, home_->QuestBadge);
}

void CharaDisp::Disp() {
  Draw(ae_);
}

// Drops the tile but keeps the players and the state, so Open can build a new tile on the same
// player.
void CharaDisp::Close() {
  if (chara_icon_) chara_icon_->Destroy();
  chara_icon_.reset();
}

void CharaDisp::Destroy() {
  // The tile goes first, since it was built on ae_chara_icon_, which is deleted below.
  Close();
  HomePage::Delete(ae_reward_get_);
  HomePage::Delete(ae_reward_);
  HomePage::Delete(ae_chara_icon_);
  HomePage::Delete(ae_list_dialog_);
  HomePage::Delete(ae_);
  // The popup atlases are the scene's resources: dropped here, freed with the scene's loads.
  atlas_reward_.reset();
  atlas_list_dialog_.reset();
  popup_window_.reset();
}

}  // namespace Home

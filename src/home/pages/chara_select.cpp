#include "home/pages/chara_select.h"

#include <string>

#include "data/ids/ae_id.h"
#include "data/ids/atlas_id.h"
#include "data/master/id_master.h"
#include "data/loader/loader_system.h"
#include "data/settings/save_load.h"
#include "data/ui/ae_scroll_layer.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_wrapper.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_layer_atlas.h"
#include "framework/ae/ae_player.h"
#include "home/common/home_master.h"
#include "home/common/amount_text.h"
#include "home/popups/home_text.h"
#include "home/header/header.h"
#include "home/icon/chara_icon.h"
#include "home/lists/scroll_view_vertical_list_chara.h"
#include "home/pages/page_util.h"
#include "home/popups/chara_profile_window.h"
#include "home/popups/sort_window.h"
#include "home/scene/home.h"
#include "net/client/api.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_chara.h"
#include "net/user/user_data.h"

namespace Home {

namespace {

using L = AeId::CharaSelect;
using namespace HomePage;

}  // namespace

CharaSelect::CharaSelect(Home* home) : CharaSelComBase(home) {
  PrepareList(home_->CharaIconListSelect);
}

void CharaSelect::In() {
  ShowList(home_->CharaIconListSelect);
  for (int no : {L::CombineFrame, L::MenuSelect, L::TextSelectMax, L::TextSelect, L::CombineMenu, L::LvUpText,
                 L::KPText})
    SetVisible(ae_, no, false);
  SetActive(ae_, L::MenuSelect, false);
  SetText(ae_, L::TextHave, std::to_string(chara_icons_.size()));
  CharaSelComBase::In();
}

void CharaSelect::ChangeChara() {
  const CharaData* record = Owned(SelectedUid());
  const MasterChara::Items* master = record != nullptr ? HomeMaster::Chara(record->CharaId) : nullptr;
  if (record != nullptr && master != nullptr) {
    if (chara_icon_) chara_icon_->ChageCharaData(*record, home_->CharaAtlasOf(record->CharaId));
    const MasterCharaKind::Items* kind = HomeMaster::CharaKind(master->chara_kind);
    SetText(ae_, L::CharaText, kind != nullptr ? kind->profile : std::string());
    SetText(ae_, L::CharaName, master->disp_name);
  }
  if (home_->CharaIconListSelect != nullptr) home_->CharaIconListSelect->ApplyData();
  CharaExtensionCheck();
  CharaSelComBase::ChangeChara();
}

void CharaSelect::CharaExtensionCheck() {
  const PlayerData* player = UserData::Player();
  if (player == nullptr) return;
  const int32_t max = HomeMaster::Constant(static_cast<int32_t>(Id::CONSTANTS::MAX_CHARA_MAX), 0);
  const int32_t price = HomeMaster::Constant(static_cast<int32_t>(Id::CONSTANTS::CHARA_EXTENSION_PRICE), 0);
  extension_flag_ = player->CharaMax < max && player->Currency() >= price;
  SetText(ae_, L::TextHaveMax, std::to_string(player->CharaMax));
  if (!Ready(ae_)) return;
  const Qv::AeTexture sprite(home_->Atlas, AtlasId::Home::Button01);
  std::shared_ptr<Qv::AeLayer> button;
  if (extension_flag_)
    button = std::make_shared<Qv::AeLayerAtlas>(sprite);
  else
    button = std::make_shared<AeLayerMono>(sprite);
  // The grey look also answers no tap.
  button->Active = extension_flag_;
  ae_->SetItem(L::HaveMaxButton01, std::move(button));
}

bool CharaSelect::Tap() {
  if (state_ != State::MAIN) return false;
  if (CharaSelComBase::Tap()) return true;
  auto* list = home_->CharaIconListSelect;
  if (Tapped(ae_, L::MenuCombine)) {
    Decision();
    PlayOnce(ae_, L::Out);
    home_->SelectCharaUid = SelectedUid();
    home_->OpenCharaCombine();
    done_ = false;
    result_ = 2;
    state_ = State::CHANGE_SUB_STATE;
    return true;
  }
  if (list != nullptr && (Tapped(ae_, L::Scroll) || LongTapped(ae_, L::Scroll))) {
    const CharaIcon::TapType tap = list->Tap();
    if (tap == CharaIcon::TapType::NORMAL_TAP) {
      home_->ChangeDetail(SelectedUid() != home_->SelectCharaUid);
      return true;
    }
    if (tap == CharaIcon::TapType::LONG_TAP) {
      Decision();
      popup_window_ = home_->OpenCharaProfile(home_->SelectCharaUidLongTap);
      SetObjectActive(list, false);
      done_ = false;
      result_ = 0;
      state_ = State::WAIT_PROFILE_WINDOW;
      return true;
    }
  }
  if (extension_flag_ && Tapped(ae_, L::HaveMaxButton01)) {
    Decision();
    SetObjectActive(list, false);
    done_ = false;
    result_ = 0;
    state_ = State::NONE;
    StartExtension();
    return true;
  }
  return false;
}

void CharaSelect::StartExtension() {
  const PlayerData* player = UserData::Player();
  const int32_t price = HomeMaster::Constant(static_cast<int32_t>(Id::CONSTANTS::CHARA_EXTENSION_PRICE), 0);
  const int32_t count = HomeMaster::Constant(static_cast<int32_t>(Id::CONSTANTS::CHARA_EXTENSION_COUNT), 0);
  const std::string text = HomeText::Format(
      HomeText::Get(Id::SYSTEM_TEXT::HOME_CHARA_EXTENSION_TEXT),
      {std::to_string(player->Currency()), std::to_string(price), std::to_string(count),
       std::to_string(player->CharaMax), std::to_string(int64_t{player->CharaMax} + count)});
  std::weak_ptr<bool> life = life_;
  PopupWrapper::YesNoWindow(
      text, [this, life] {
        if (!life.expired()) EndExtension();
      },
      [this, life] {
        if (life.expired()) return;
        auto api = Network::Api::Create<Network::ApiCharaMaxExtension>(false);
        WebUtility::Connect<Network::ApiCharaMaxExtension>(api, [this, life](Network::ApiCharaMaxExtension& ext) {
          if (life.expired()) return;
          if (UserData::Player() != nullptr) UserData::Player()->SetData(ext.Result().qv_coin, ext.Result().chara_max);
          CharaExtensionCheck();
          if (Header* header = Header::Instance()) header->UpdateAeString();
          PopupWrapper::OkWindow("所持枠を拡張しました。", [this, life] {
            if (!life.expired()) EndExtension();
          });
        });
      });
}

void CharaSelect::EndExtension() {
  state_ = State::MAIN;
  done_ = true;
  SetObjectActive(home_->CharaIconListSelect, true);
}

void CharaSelect::Update() {
  auto* list = home_->CharaIconListSelect;
  const bool popup_done = !popup_window_ || popup_window_->Done();
  switch (state_) {
    case State::IN:
      UpdateIn();
      break;
    case State::CHANGE_SUB_STATE:
      if (EndFrame(ae_) && !Loader::System::Loading()) {
        if (list != nullptr) list->SetAllListActive(false);
        SetObjectActive(list, false);
        Close();
        done_ = true;
        state_ = State::NONE;
      }
      break;
    case State::WAIT_PROFILE_WINDOW:
      if (popup_done) {
        popup_window_.reset();
        if (chara_icon_) chara_icon_->Start(nullptr);
        SetObjectActive(list, true);
        if (list != nullptr) list->ApplyData();
        result_ = 0;
        done_ = true;
        state_ = State::MAIN;
      }
      break;
    case State::WAIT_SORT_WINDOW:
      if (popup_done) {
        auto sort = std::dynamic_pointer_cast<Popup::SortWindow>(popup_window_);
        popup_window_.reset();
        if (sort && sort->Result()) {
          Sort(SaveLoad::Data().SortType);
          if (list != nullptr) list->SetData(chara_icons_);
          CharaSelComBase::ChangeChara();
        }
        done_ = true;
        state_ = State::MAIN;
      }
      break;
    case State::MAIN:
    case State::NONE:
    case State::WAIT_COMBINE_WINDOW:
      break;
  }
}

void CharaSelect::Disp() {
  DispWithList(home_->CharaIconListSelect);
}

void CharaSelect::Close() {
  CloseWithList(home_->CharaIconListSelect);
}

}  // namespace Home

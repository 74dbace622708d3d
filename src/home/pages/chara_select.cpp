/*
 * Runs the select page on top of the shared list code: base helpers prepare, show, draw and close
 * the tile list, while the code here fills in the selected character's texts, answers a tile tap
 * and sells more holding slots. Taps count only in State::MAIN, with the shared ones tried first.
 * A purchase leaves that state and hides the list until EndExtension restores both.
 * CharaExtensionCheck sets extension_flag_, which decides both the look of the purchase button and
 * whether Tap listens to it.
 */
#include "home/pages/chara_select.h"

#include <string>

#include "data/ids/ae_id.h"
#include "data/ids/atlas_id.h"
#include "data/master/id_master.h"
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
  // Visible and Active are separate flags, so the hidden menu layer has to be switched off as
  // well.
  SetActive(ae_, L::MenuSelect, false);
  SetText(ae_, L::TextHave, std::to_string(chara_icons_.size()));
  CharaSelComBase::In();
}

// Without an owned record or its master row, the large tile and both texts keep what they showed,
// but the list, the extension button and the base are still refreshed.
void CharaSelect::ChangeChara() {
  const CharaData* record = Owned(SelectedUid());
  const MasterChara::Items* master = record != nullptr ? HomeMaster::Chara(record->CharaId) : nullptr;
  if (record != nullptr && master != nullptr) {
    if (chara_icon_) chara_icon_->ChageCharaData(*record, home_->CharaAtlasOf(record->CharaId));
    const MasterCharaKind::Items* kind = HomeMaster::CharaKind(master->chara_kind);
    // A missing kind row clears the text, so the profile of the character shown before does not
    // stay.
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
  // With a maximum of 200 and a price of 50, a player holding 100 slots and 50 currency may
  // extend; 49 currency or 200 slots turns the flag off.
  extension_flag_ = player->CharaMax < max && player->Currency() >= price;
  SetText(ae_, L::TextHaveMax, std::to_string(player->CharaMax));
  // The flag is settled before this return, so Tap uses a current value even while the button
  // layer cannot be built.
  if (!Ready(ae_)) return;
  const Qv::AeTexture sprite(home_->Atlas, AtlasId::Home::Button01);
  std::shared_ptr<Qv::AeLayer> button;
  if (extension_flag_)
    button = std::make_shared<Qv::AeLayerAtlas>(sprite);
  else
    button = std::make_shared<AeLayerMono>(sprite);
  // The grey look also answers no tap.
  button->Active = extension_flag_;
  // The two looks are different layer classes, so the whole layer is replaced each time.
  ae_->SetItem(L::HaveMaxButton01, std::move(button));
}

bool CharaSelect::Tap() {
  if (state_ != State::MAIN) return false;
  if (CharaSelComBase::Tap()) return true;
  if (TapOtherPage(L::MenuCombine, &Home::OpenCharaCombine)) return true;
  if (TapList(home_->CharaIconListSelect)) return true;
  if (extension_flag_ && Tapped(ae_, L::HaveMaxButton01)) {
    Decision();
    SetObjectActive(home_->CharaIconListSelect, false);
    done_ = false;
    result_ = 0;
    // The page is parked before the popup opens, so nothing here can overwrite what EndExtension
    // restores.
    state_ = State::NONE;
    StartExtension();
    return true;
  }
  return false;
}

void CharaSelect::TileTapped() {
  // The panel's decide button is for a character other than the selected one.
  home_->ChangeDetail(SelectedUid() != home_->SelectCharaUid);
}

// Needs a player record: Tap comes here only with extension_flag_ set, which CharaExtensionCheck
// does only after reading one.
void CharaSelect::StartExtension() {
  const PlayerData* player = UserData::Player();
  const int32_t price = HomeMaster::Constant(static_cast<int32_t>(Id::CONSTANTS::CHARA_EXTENSION_PRICE), 0);
  const int32_t count = HomeMaster::Constant(static_cast<int32_t>(Id::CONSTANTS::CHARA_EXTENSION_COUNT), 0);
  // The values are currency, price, added slots, present limit and new limit, such as 100 + 10 =
  // 110; the sum is made in 64 bits so it cannot overflow.
  const std::string text = HomeText::Format(
      HomeText::Get(Id::SYSTEM_TEXT::HOME_CHARA_EXTENSION_TEXT),
      {std::to_string(player->Currency()), std::to_string(price), std::to_string(count),
       std::to_string(player->CharaMax), std::to_string(int64_t{player->CharaMax} + count)});
  // The callbacks hold a bare this and may run after the page is gone, so each one tests this
  // watch before touching a member.
  const Qv::LifeToken::Watch life = life_.Take();
  PopupWrapper::YesNoWindow(
      text,
      [this, life] {
        if (life) EndExtension();
      },
      [this, life] {
        if (!life) return;
        auto api = Network::Api::Create<Network::ApiCharaMaxExtension>(false);
        WebUtility::Connect<Network::ApiCharaMaxExtension>(
            api, [this, life](Network::ApiCharaMaxExtension& ext) {
              if (!life) return;
              if (UserData::Player() != nullptr)
                UserData::Player()->SetData(ext.Result().qv_coin, ext.Result().chara_max);
              // Must follow SetData, because the flag and the limit text are worked out from the
              // currency and limit just stored.
              CharaExtensionCheck();
              if (Header* header = Header::Instance()) header->UpdateAeString();
              PopupWrapper::OkWindow("所持枠を拡張しました。", [this, life] {
                if (life) EndExtension();
              });
            });
      });
}

// The common exit of the purchase, reached from the first popup's other answer and from the
// closing OK window.
void CharaSelect::EndExtension() {
  state_ = State::MAIN;
  done_ = true;
  SetObjectActive(home_->CharaIconListSelect, true);
}

void CharaSelect::Update() {
  UpdateSteps(home_->CharaIconListSelect);
}

void CharaSelect::Disp() {
  DispWithList(home_->CharaIconListSelect);
}

void CharaSelect::Close() {
  CloseWithList(home_->CharaIconListSelect);
}

}  // namespace Home

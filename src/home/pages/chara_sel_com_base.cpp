/*
 * Holds what the select and combine pages share: building and sorting the tiles, the big tile of
 * the selected character, the common buttons and the waits for popups and page changes. A derived
 * page passes its own list into the helpers and shapes the rest through the virtual hooks
 * TileTapped, AfterProfileWindow and BindSorted. Open fills chara_icons_, ShowList binds it to the
 * list, and In starts the animation. After that Tap moves state_ out of MAIN and UpdateSteps
 * brings it back, or to NONE when the page is left.
 */
#include "home/pages/chara_sel_com_base.h"

#include "data/ids/ae_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_system.h"
#include "data/settings/save_load.h"
#include "data/ui/popup_system.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "home/common/home_master.h"
#include "home/common/amount_text.h"
#include "home/popups/home_text.h"
#include "home/icon/chara_icon.h"
#include "home/lists/scroll_view_vertical_list_chara.h"
#include "home/pages/chara_disp.h"
#include "home/pages/page_util.h"
#include "home/popups/chara_profile_window.h"
#include "home/popups/sort_window.h"
#include "home/scene/home.h"
#include "net/user/user_data.h"

namespace Home {

namespace {

using L = AeId::CharaSelect;
using namespace HomePage;

}  // namespace

CharaSelComBase::CharaSelComBase(Home* home) : home_(home) {
  ae_ = Loader::AePlayer::LoadAsync(Id::Ae::CharaSelect, home_->Atlas, false);
  ae_chara_icon_ = Loader::AePlayer::LoadAsync(Id::Ae::CharaIcon, home_->AtlasCharaIcon, false);
  ae_sort_ = Loader::AePlayer::LoadAsync(Id::Ae::Sort, home_->AtlasDialog, false);
}

// Does not run Destroy, so the owner has to call that itself to have the players deleted.
CharaSelComBase::~CharaSelComBase() = default;

// Rebuilds the tiles from the owned characters. List tiles get no player of their own, as the
// list's pool supplies them, while the big tile uses ae_chara_icon_. Sorting comes last, so the
// tiles are in their saved order before a list sees them.
void CharaSelComBase::Open() {
  chara_icons_.clear();
  if (const CharaDataList* list = UserData::Chara()) {
    chara_icons_.reserve(list->Values().size());
    for (const CharaData& c : list->Values()) {
      // A character the master data lacks has no picture, frame or name: it is left out of the list.
      if (HomeMaster::Chara(c.CharaId) == nullptr) {
        HomeMaster::LogMissingChara(c.UID, c.CharaId);
        continue;
      }
      chara_icons_.push_back(std::make_shared<CharaIcon>(home_->AtlasCharaIcon, nullptr,
                                                         home_->CharaAtlasOf(c.CharaId),
                                                         CharaIcon::Mark::NEW_LOCK, c,
                                                         AeId::CharaIcon::CharaSelectSmall, true));
    }
  }
  // The old big tile is destroyed before a new one is built on the same player. If the selected
  // character is not owned, the page goes on without a big tile.
  if (chara_icon_) chara_icon_->Destroy();
  chara_icon_.reset();
  const CharaData* selected = Owned(SelectedUid());
  if (selected != nullptr) {
    chara_icon_ = std::make_shared<CharaIcon>(home_->AtlasCharaIcon, ae_chara_icon_,
                                              home_->CharaAtlasOf(selected->CharaId), CharaIcon::Mark::NEW_LOCK,
                                              *selected, AeId::CharaIcon::CharaSelectBig, true);
  }
  Sort(SaveLoad::Data().SortType);
}

void CharaSelComBase::In() {
  done_ = false;
  if (chara_icon_) {
    chara_icon_->Start(nullptr);
    if (Qv::AeLayer* l = AeItem(ae_, L::CharaAE1)) l->SetPlayer(chara_icon_->Ae());
  } else if (Qv::AeLayer* l = AeItem(ae_, L::CharaAE1)) {
    l->SetPlayer(nullptr);
  }
  // A virtual call, so a derived page refreshes its own texts and list here as well.
  ChangeChara();
  PlayOnce(ae_, L::In);
  state_ = State::IN;
}

// Does nothing until the last frame of the entry animation; then the page loops and starts to
// accept taps.
void CharaSelComBase::UpdateIn() {
  if (!EndFrame(ae_)) return;
  done_ = true;
  result_ = 0;
  PlayLoop(ae_, L::Loop);
  state_ = State::MAIN;
}

void CharaSelComBase::ChangeChara() {
  const int type = static_cast<int>(SaveLoad::Data().SortType);
  // The labels sit in a row of text ids in the order of SortType: value 0 reads id 45, value 2
  // reads id 47. A new sort type needs its text at the matching place.
  SetText(ae_, L::TextSort, HomeText::Get(static_cast<Id::SYSTEM_TEXT>(45 + type)));
}

bool CharaSelComBase::Tap() {
  if (state_ != State::MAIN) return false;
  if (Tapped(ae_, L::MenuHome)) {
    Decision();
    PlayOnce(ae_, L::Out);
    // Stored before the main page is opened, because CharaDisp::Open builds its tile from this
    // uid.
    home_->SelectCharaUid = SelectedUid();
    home_->OpenCharaDisp();
    done_ = false;
    result_ = 1;
    state_ = State::CHANGE_SUB_STATE;
    return true;
  }
  if (chara_icon_ && chara_icon_->Tap() == CharaIcon::TapType::LONG_TAP) {
    Decision();
    popup_window_ = home_->OpenCharaProfile(SelectedUid());
    // Switches both lists off while the profile is open; UpdateSteps switches this page's own list
    // back on.
    home_->SetListsActive(false, false);
    done_ = false;
    result_ = 0;
    state_ = State::WAIT_PROFILE_WINDOW;
    return true;
  }
  if (Tapped(ae_, L::SortButton)) {
    Decision();
    popup_window_ = Popup::System::Open<Popup::SortWindow>(ae_sort_);
    done_ = false;
    result_ = 0;
    state_ = State::WAIT_SORT_WINDOW;
    return true;
  }
  return false;
}

// The member pointer lets a derived page name the Home method that opens its counterpart, so the
// exit steps exist once. Result 2 tells this exit apart from the way home, which gives 1.
bool CharaSelComBase::TapOtherPage(int menu_layer, void (Home::*open)()) {
  if (!Tapped(ae_, menu_layer)) return false;
  Decision();
  PlayOnce(ae_, L::Out);
  home_->SelectCharaUid = SelectedUid();
  (home_->*open)();
  done_ = false;
  result_ = 2;
  state_ = State::CHANGE_SUB_STATE;
  return true;
}

// Asks the list only when the touch lies in the Scroll layer. A normal tap goes to the TileTapped
// hook and leaves the page in MAIN, a long tap opens the profile, and a touch that hits no tile
// returns false.
bool CharaSelComBase::TapList(ScrollViewVerticalListChara* list) {
  if (list == nullptr || !(Tapped(ae_, L::Scroll) || LongTapped(ae_, L::Scroll))) return false;
  const CharaIcon::TapType tap = list->Tap();
  if (tap == CharaIcon::TapType::NORMAL_TAP) {
    TileTapped();
    return true;
  }
  if (tap != CharaIcon::TapType::LONG_TAP) return false;
  Decision();
  // Opens the long-tapped character, which need not be the selected one.
  popup_window_ = home_->OpenCharaProfile(home_->SelectCharaUidLongTap);
  SetObjectActive(list, false);
  done_ = false;
  result_ = 0;
  state_ = State::WAIT_PROFILE_WINDOW;
  return true;
}

void CharaSelComBase::UpdateSteps(ScrollViewVerticalListChara* list) {
  const bool popup_done = !popup_window_ || popup_window_->Done();
  switch (state_) {
    case State::IN:
      UpdateIn();
      break;
    case State::CHANGE_SUB_STATE:
      // Waits for the loads as well as the animation, because the next page may still be loading.
      if (EndFrame(ae_) && !Loader::System::Loading()) {
        if (list != nullptr) list->SetAllListActive(false);
        SetObjectActive(list, false);
        // Virtual, so a derived page can also clear its list. The list is already inactive when
        // its tiles go.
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
        // Runs after the list is active again and before taps are accepted, so the hook can bring
        // the tiles up to date with changes made in the profile.
        AfterProfileWindow(list);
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
          BindSorted(list);
          // The qualified name skips the override on purpose: only the sort label has to change.
          // CharaCombine's version would set the preview texts to zero while the materials stay
          // chosen.
          CharaSelComBase::ChangeChara();
        }
        done_ = true;
        state_ = State::MAIN;
      }
      break;
    case State::MAIN:
    case State::NONE:
    // CharaCombine::Update handles this state itself and does not call UpdateSteps during it.
    case State::WAIT_COMBINE_WINDOW:
      break;
  }
}

void CharaSelComBase::AfterProfileWindow(ScrollViewVerticalListChara* list) {
  if (list != nullptr) list->ApplyData();
}

void CharaSelComBase::BindSorted(ScrollViewVerticalListChara* list) {
  if (list != nullptr) list->SetData(chara_icons_);
}

// Reorders only the page's own vector; the list shows the new order once BindSorted or ShowList
// has passed it on.
void CharaSelComBase::Sort(SortType sort_type) {
  chara_icons_ = SortIcons(chara_icons_, sort_type, SaveLoad::Data().IsDescendingOrder);
}

// Releases the list tiles without destroying them, which is the work of the list's ClearData, and
// destroys the big tile.
void CharaSelComBase::Close() {
  chara_icons_.clear();
  if (chara_icon_) chara_icon_->Destroy();
  chara_icon_.reset();
}

void CharaSelComBase::PrepareList(ScrollViewVerticalListChara* list) {
  if (list == nullptr) return;
  list->Initialize(Id::Ae::CharaIcon, home_->AtlasCharaIcon, AeId::CharaIcon::CharaSelectSmall, home_);
  list->SetAllListActive(false);
  SetObjectActive(list, false);
}

void CharaSelComBase::ShowList(ScrollViewVerticalListChara* list) {
  SetObjectActive(list, true);
  if (list == nullptr) return;
  list->SetAllListActive(true);
  list->SetData(chara_icons_);
}

void CharaSelComBase::DispWithList(ScrollViewVerticalListChara* list) {
  Draw(ae_);
  if (list == nullptr) return;
  // Taken again on each draw, so the list follows the Scroll layer while the page animation moves
  // it. Until the player is ready there is no layer to read, and the list keeps its former area.
  if (Ready(ae_)) list->SetArea(AeItem(ae_, L::Scroll));
  list->Disp();
}

void CharaSelComBase::CloseWithList(ScrollViewVerticalListChara* list) {
  if (list != nullptr) list->ClearData();
  // The qualified call matters: a derived Close such as CharaCombine's calls this helper, so a
  // virtual call would recurse without end.
  CharaSelComBase::Close();
}

void CharaSelComBase::Destroy() {
  life_.End();
  HomePage::Delete(ae_sort_);
  HomePage::Delete(ae_chara_icon_);
  HomePage::Delete(ae_);
  popup_window_.reset();
}

}  // namespace Home

/*
 * Lists the owned titles in a scroll view and lets one be marked before anything is sent. Update
 * starts the frame animation, builds the list one step later, waits for the entries to load, fills
 * them, and then handles taps in MAIN. Taps change only now_title_id_ and the marks. Closing
 * compares that id with the player's and either ends at once or sends the choice and ends when the
 * reply arrives.
 */
#include "home/popups/title_window.h"

#include "data/ids/ae_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_system.h"
#include "data/master/master_data.h"
#include "data/master/master_titles.h"
#include "data/ui/ae_scroll_view.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "net/client/web_utility.h"
#include "net/user/player_data.h"
#include "net/user/user_data.h"

namespace Popup {

using TC = AeId::TrophyChange;
using TR = AeId::Trophy;

TitleWindow::TitleWindow(Token t, std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
                         AeScrollView* ae_scroll_view, Platform::SceneObject* scroll_view,
                         Network::ApiUserTitleList::ResultData user_title_list)
    : ScrollViewWindow(t, std::move(atlas), std::move(ae), ae_scroll_view, scroll_view),
      user_title_list_(std::move(user_title_list)) {
  now_title_id_ = UserData::Player() != nullptr ? UserData::Player()->TitleId : 0;
}

void TitleWindow::Mark() {
  for (Element& e : elements_) {
    // Entries that are not ready are passed over, as their layers can't be reached yet. Update
    // calls this again after each choice.
    if (e.Ae && e.Ae->Ready()) e.Ae->Item(TR::SettingUp)->Visible = e.Result == now_title_id_;
  }
}

void TitleWindow::End() {
  // Reached from both ways of closing, so the cleanup of the shared animation and list stays in
  // one place.
  ClearList();
  SetListActive(false);
  // The animation is shared with later openings: it gets its plain frame layer back.
  ae_->SetItem(TC::TrophyBottonFrame, std::make_shared<Qv::AeLayer>());
  ae_->Stop();
  SetDone(true);
  state_ = State::NONE;
}

void TitleWindow::Update() {
  switch (state_) {
    case State::START:
      if (!ReadyToStart(ae_)) return;
      ae_->Loop = true;
      ae_->Play();
      state_ = State::START2;
      break;
    case State::START2: {
      const int n = static_cast<int>(user_title_list_.title_ids.size());
      elements_.assign(static_cast<size_t>(n), Element{});
      BuildList(TC::TrophyBottonFrame, TC::TrophyBotton, static_cast<int>(Id::Ae::Trophy), n);
      if (n > 0 && ae_scroll_view_ != nullptr) {
        const auto& elms = ae_scroll_view_->ElmList();
        // Entries and ids are paired by position. If the view holds fewer elements than there are
        // ids, the rest keep a null Ae, which the later loops skip.
        for (int i = 0; i < n && i < static_cast<int>(elms.size()); ++i) {
          elements_[static_cast<size_t>(i)].Ae = elms[static_cast<size_t>(i)]->Ae;
          elements_[static_cast<size_t>(i)].Result = user_title_list_.title_ids[static_cast<size_t>(i)];
        }
      }
      state_ = State::LOAD_ELEMENTS;
      break;
    }
    case State::LOAD_ELEMENTS: {
      // The entry animations may still be loading after BuildList, so texts and marks wait for the
      // loader.
      if (Loader::System::Loading()) return;
      const MasterTitles* titles = MasterData::Titles();
      for (Element& e : elements_) {
        if (!e.Ae || !e.Ae->Ready()) continue;
        if (titles != nullptr) e.Ae->Item(TR::Title)->SetString(titles->Item(e.Result).text);
        e.Ae->Loop = true;
        e.Ae->Play();
      }
      Mark();
      state_ = State::MAIN;
      break;
    }
    case State::MAIN: {
      if (ae_->Item(TC::CloseButton)->Tap()) {
        PlayDecision();
        const int current = UserData::Player() != nullptr ? UserData::Player()->TitleId : 0;
        if (now_title_id_ == current) {
          End();
          return;
        }
        // NONE keeps Update idle while the request runs, so a second tap on close can't send it
        // again.
        state_ = State::NONE;
        auto api = Network::Api::Create<Network::ApiTitleSelect>(now_title_id_, false);
        WebUtility::Connect<Network::ApiTitleSelect>(api,
                                                     [this, life = life_.Take()](Network::ApiTitleSelect&) {
                                                       // The reply can come after the window is gone; the
                                                       // token is tested before any member is touched.
                                                       if (!life) return;
                                                       if (PlayerData* p = UserData::Player())
                                                         p->ChangeTitleId(now_title_id_);
                                                       End();
                                                     });
        return;
      }
      // Entry taps count only when the tap also hits the list frame.
      if (!FrameTapped(TC::TrophyBottonFrame)) return;
      for (const Element& e : elements_) {
        if (!e.Ae || !e.Ae->Ready() || !e.Ae->Item(TR::TrophyBotton)->Tap()) continue;
        PlaySelect();
        // With title 7 marked, tapping 7 gives 0 and tapping 9 gives 9. The mark is read before
        // Mark redraws it.
        now_title_id_ = e.Ae->Item(TR::SettingUp)->Visible ? 0 : e.Result;
        Mark();
        return;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace Popup

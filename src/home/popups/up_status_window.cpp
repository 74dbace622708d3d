/*
 * Puts a yes or no question over the page and keeps the answer in result_. Update fills in the
 * place, cost and points once the animation is ready, then waits for a button. The window neither
 * compares the points with the cost nor spends them; the opener reads Result after Done.
 */
#include "home/popups/up_status_window.h"

#include "data/ids/ae_id.h"
#include "data/master/master_chara.h"
#include "data/master/master_data.h"
#include "data/master/master_power_up_places.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/graphic.h"
#include "home/pages/page_util.h"
#include "home/popups/home_text.h"
#include "home/popups/scroll_view_window.h"
#include "net/user/chara_data.h"
#include "net/user/user_data.h"

namespace Popup {

UpStatusWindow::UpStatusWindow(Token t, int chara_uid, int place_id, std::shared_ptr<Qv::AePlayer> ae)
    : BaseWindow(t), ae_(std::move(ae)), place_id_(place_id), chara_uid_(chara_uid) {}

void UpStatusWindow::Update() {
  using L = AeId::Upstatus;
  switch (state_) {
    case State::START: {
      if (!ReadyToStart(ae_)) return;
      std::string place;
      // Without the table the name stays empty and the question is still shown.
      if (const MasterPowerUpPlaces* places = MasterData::PowerUpPlaces()) place = places->Item(place_id_).name;
      ae_->Item(L::SystemText)->SetString(
          Home::HomeText::Format(Home::HomeText::Get(Id::SYSTEM_TEXT::HOME_UPSTATE_QUESTION), {place}));
      const CharaData* chara = HomePage::Owned(chara_uid_);
      // If the character isn't owned, both number layers keep the text they had.
      if (chara != nullptr) {
        if (const MasterChara* table = MasterData::Chara())
          ae_->Item(L::QvCoinText)->SetString(std::to_string(table->Item(chara->CharaId).power_up_cost));
        ae_->Item(L::CoinText)->SetString(std::to_string(chara->KP));
      }
      ae_->Loop = true;
      ae_->Play();
      state_ = State::MAIN;
      break;
    }
    case State::MAIN: {
      const bool no = ae_->Item(L::NoButton)->Tap();
      // No is read first and rules out yes, so a frame with both taps counts as a refusal.
      const bool yes = !no && ae_->Item(L::button1)->Tap();
      if (!no && !yes) return;
      result_ = yes;
      PlayDecision();
      // The animation is released here, so the state must leave MAIN in the same step: another
      // pass would read buttons through a null pointer.
      ae_.reset();
      SetDone(true);
      state_ = State::NONE;
      break;
    }
    case State::NONE:
      break;
  }
}

void UpStatusWindow::Disp() {
  DispOn(ae_, static_cast<int>(Qv::Layer::FRONT));
}

void UpStatusWindow::Delete() {
  ae_.reset();
}

}  // namespace Popup

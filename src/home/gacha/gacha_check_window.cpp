/*
 * Takes one gacha button from the question to the opened treasure box, as a state machine stepped
 * by Update. START fills the texts, MAIN waits for a tap, and WAIT_AD and WAIT_YES_NO_WINDOW loop
 * around the advert. SendDraw then parks the machine in NONE while a chain of server replies runs;
 * the last one, in Refresh, picks the chest and sets WAIT_BOX_BEFORE. From there the box plays and
 * End closes the window. Each reply checks its token from life_ before it touches the window.
 */
#include "home/gacha/gacha_check_window.h"

#include <algorithm>

#include "data/ids/ae_id.h"
#include "data/ids/atlas_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_system.h"
#include "data/master/master_chara.h"
#include "data/master/master_data.h"
#include "data/master/master_gachas.h"
#include "data/sound/se_player.h"
#include "data/ui/popup_window.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "home/gacha/gacha.h"
#include "home/gacha/gacha_ads.h"
#include "home/popups/home_text.h"
#include "home/popups/scroll_view_window.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_chara.h"
#include "net/user/player_data.h"
#include "net/user/tutorial_data.h"
#include "net/user/user_data.h"

namespace Popup {

namespace {

using L = AeId::GachaCheck;
using Cost = Id::GACHA_COST_TYPES;

// Missing tutorial data counts as "not done", which sends the draw to the tutorial endpoint.
bool TutorialGachaDone() {
  const TutorialData* t = UserData::Tutorial();
  return t != nullptr && t->Check(Id::TUTORIAL_FLAGS::FIRST_GACHA_END);
}

}  // namespace

GachaCheckWindow::GachaCheckWindow(Token t, Gacha res, Button button_data, std::shared_ptr<Qv::AePlayer> ae,
                                   std::shared_ptr<Qv::Atlas> atlas_box, std::shared_ptr<Qv::AePlayer> ae_box)
    : BaseWindow(t),
      ae_(std::move(ae)),
      res_(std::move(res)),
      button_data_(std::move(button_data)),
      atlas_box_(std::move(atlas_box)),
      ae_box_(std::move(ae_box)) {}

// The task's callback captures this, so it must not outlive the window.
GachaCheckWindow::~GachaCheckWindow() {
  box_task_.Clear();
}

void GachaCheckWindow::Opened() {
  // Its retry question and server error windows come in front of it.
  System::SetLIFO(true);
  // Result() turns true only when WAIT_BOX finishes, so a window closed with "stop" reads as no
  // draw.
  result_ = false;
  clear_box_ = false;
  state_ = State::START;
}

// Rarity 4 and up gives the gold chest, exactly 3 the silver one, and anything lower the plain
// box.
GachaCheckWindow::BoxLook GachaCheckWindow::LookFor(int rarity) {
  using A = AtlasId::GachaBox;
  if (rarity >= 4) return {A::ShineB, A::GoldChest, A::GoldChest2};
  if (rarity == 3) return {A::ShineA, A::SilverChest, A::SilverChest2};
  return {A::ShineA, A::Box1, A::Box2};
}

void GachaCheckWindow::Fill() {
  std::string name;
  if (const MasterGachas* g = MasterData::Gachas()) name = g->Item(res_.id).name;
  const std::string text = Home::HomeText::Format(Home::HomeText::Get(Id::SYSTEM_TEXT::GACHA_CONFIRMATION),
                                                  {name, std::to_string(button_data_.cnt)});
  // The form without a balance: for a free or advert draw, for missing player data, and for a cost
  // type that has no balance to show here.
  const auto short_form = [&] {
    ae_->Item(L::GachaTextFree)->Visible = true;
    ae_->Item(L::GachaTextFree)->SetString(text);
    for (int l : {L::GachaText, L::GoldCoinText, L::GoldCoinText2, L::TextArrow, L::TextGoldCoin, L::FrameLong})
      ae_->Item(l)->Visible = false;
  };
  const PlayerData* p = UserData::Player();
  if (button_data_.prc <= 0 || button_data_.type == Cost::ADS || p == nullptr) {
    short_form();
    return;
  }
  int64_t now = 0;
  if (button_data_.type == Cost::MONEY) {
    now = p->Credit;
  } else if (button_data_.type == Cost::PAY_CURRENCY || button_data_.type == Cost::CURRENCY) {
    // Paid and free currency are shown as one balance, added in 64 bits.
    now = int64_t{p->PayCurrency} + p->FreeCurrency;
  } else {
    short_form();
    return;
  }
  ae_->Item(L::GachaText)->Visible = true;
  ae_->Item(L::GachaText)->SetString(text);
  ae_->Item(L::GachaTextFree)->Visible = false;
  for (int l : {L::GoldCoinText, L::GoldCoinText2, L::TextArrow, L::FrameLong}) ae_->Item(l)->Visible = true;
  ae_->Item(L::TextGoldCoin)->Visible = button_data_.type == Cost::MONEY;
  ae_->Item(L::GoldCoinText)->SetString(std::to_string(now));
  // A balance of 5000 and a price of 300 show as 5000 and 4700. This is only a preview; the player
  // data is not changed here.
  ae_->Item(L::GoldCoinText2)->SetString(std::to_string(now - button_data_.prc));
}

void GachaCheckWindow::Update() {
  switch (state_) {
    case State::START:
      if (!ReadyToStart(ae_)) return;
      Fill();
      ae_->Loop = true;
      ae_->Play();
      state_ = State::MAIN;
      break;
    case State::MAIN:
      if (ae_->Item(L::ButtonDraw)->Tap()) {
        PlayDecision();
        // An advert button has to get through its video before the draw is sent; the other cost
        // types send it at once.
        if (button_data_.type == Cost::ADS) {
          Home::GachaAds::DoPlay();
          state_ = State::WAIT_AD;
        } else {
          SendDraw();
        }
      } else if (ae_->Item(L::ButtonStop)->Tap()) {
        PlayDecision();
        result_ = false;
        End();
      }
      break;
    case State::WAIT_AD:
      Home::GachaAds::DoUpdate();
      // With no video hooks registered, IsFinish is true and IsSuccess false, so the retry
      // question opens on the first pass with the "not supported" text.
      if (!Home::GachaAds::IsFinish()) return;
      if (Home::GachaAds::IsSuccess()) {
        SendDraw();
        return;
      }
      popup_window_ = System::Open<YesNoWindow>(Home::HomeText::Get(Home::GachaAds::FailText()),
                                                Home::HomeText::Get(Id::SYSTEM_TEXT::ADS_GIVE_UP),
                                                Home::HomeText::Get(Id::SYSTEM_TEXT::ADS_RETRY));
      state_ = State::WAIT_YES_NO_WINDOW;
      break;
    case State::WAIT_YES_NO_WINDOW: {
      if (!popup_window_ || !popup_window_->Done()) return;
      // The answer is read before the pointer is dropped; true means "retry".
      const bool retry = static_cast<TwoWindow&>(*popup_window_).Result();
      popup_window_.reset();
      if (retry) {
        Home::GachaAds::DoPlay();
        state_ = State::WAIT_AD;
      } else {
        // Giving up sends nothing and returns to the confirmation, where both buttons work again.
        state_ = State::MAIN;
      }
      break;
    }
    case State::WAIT_BOX_BEFORE:
      if (Loader::System::Loading()) return;
      SePlayer::Play(Id::Se::se019_gatya_open, 1, 1, false);
      if (ae_box_) ae_box_->Play();
      // The box is drawn by its own task at its own priority, apart from Disp, so it can stay on
      // screen after End has let go of ae_.
      box_task_.Set([this] { BoxStep(); }, static_cast<int32_t>(Qv::Priority::USER_GACHA_BOX));
      state_ = State::WAIT_BOX;
      break;
    case State::WAIT_BOX:
      // A missing or unready box counts as finished; otherwise the window would wait forever for
      // an end frame.
      if (!ae_box_ || !ae_box_->Ready() || ae_box_->EndFrame) {
        result_ = true;
        End();
      }
      break;
    case State::NONE:
      break;
  }
}

// NONE is set first so that Update ignores taps while the requests run and one confirmation cannot
// send two draws. A normal draw goes on to Refresh directly; a tutorial draw selects its character
// in between.
void GachaCheckWindow::SendDraw() {
  state_ = State::NONE;
  const int32_t gacha_id = res_.id, button_id = button_data_.id;
  if (TutorialGachaDone()) {
    auto api = Network::Api::Create<Network::ApiGachaPlay>(gacha_id, button_id, false);
    WebUtility::Connect<Network::ApiGachaPlay>(api, [this, life = life_.Take()](Network::ApiGachaPlay& a) {
      if (!life) return;
      const auto& r = a.Result();
      // The scene gets the result before the list is refreshed, and is looked up again because it
      // may be gone by now.
      if (Home::Gacha* g = Home::Gacha::Instance()) g->AfterGacha(r, res_, button_data_);
      Refresh(r.charas);
    });
    return;
  }
  auto api = Network::Api::Create<Network::ApiTutorialGachaPlay>(gacha_id, button_id, false);
  WebUtility::Connect<Network::ApiTutorialGachaPlay>(
      api, [this, life = life_.Take()](Network::ApiTutorialGachaPlay& a) {
        if (!life) return;
        const auto r = a.Result();
        if (Home::Gacha* g = Home::Gacha::Instance()) g->AfterGacha(r, res_, button_data_);
        // An empty reply has no first character to select, so that request is skipped and the
        // chain still reaches Refresh.
        if (r.charas.empty()) {
          Refresh(r.charas);
          return;
        }
        // The first draw makes the drawn character the selected one.
        const int32_t uid = r.charas.front().uid;
        auto select = Network::Api::Create<Network::ApiCharaSelect>(uid, false);
        // The characters are copied into the callback, so it does not depend on the draw's reply
        // object. The local selection changes only once this request is answered.
        WebUtility::Connect<Network::ApiCharaSelect>(
            select, [this, uid, charas = r.charas, life = life_.Take()](Network::ApiCharaSelect&) {
              if (!life) return;
              if (PlayerData* p = UserData::Player()) p->ChangeSelectCharaUID(uid);
              Refresh(charas);
            });
      });
}

// Last link of the chain: it must end in WAIT_BOX_BEFORE, because nothing else leads Update out of
// NONE after a draw.
void GachaCheckWindow::Refresh(const std::vector<Network::Api::CommonCharaResultData>& drawn) {
  auto api = Network::Api::Create<Network::ApiGachaList>(false);
  WebUtility::Connect<Network::ApiGachaList>(
      api, [this, drawn, life = life_.Take()](Network::ApiGachaList& a) {
        if (!life) return;
        if (Home::Gacha* g = Home::Gacha::Instance()) {
          g->ResultData = a.Result();
          g->UpdateHeader();
        }
        // Starting at 1 gives an empty draw or a missing table the plain box. Rarities 2, 4 and 3
        // give 4, hence the gold chest.
        int best = 1;
        if (const MasterChara* table = MasterData::Chara()) {
          for (const auto& c : drawn) best = std::max(best, static_cast<int>(table->Item(c.cid).rarity));
        }
        // The sprites are swapped before the box starts to play, and looping is off so that
        // WAIT_BOX can meet the end frame.
        if (ae_box_ && ae_box_->Ready() && atlas_box_) {
          const BoxLook look = LookFor(best);
          using B = AeId::GachaBox;
          ae_box_->Item(B::Shine)->SetTexture(Qv::AeTexture(atlas_box_, look.shine));
          ae_box_->Item(B::Box1)->SetTexture(Qv::AeTexture(atlas_box_, look.box1));
          ae_box_->Item(B::Box2)->SetTexture(Qv::AeTexture(atlas_box_, look.box2));
          ae_box_->Loop = false;
        }
        state_ = State::WAIT_BOX_BEFORE;
      });
}

// Callers set result_ before this, as SetDone announces the window as finished. ae_box_ is left
// alone because BoxStep still draws it, and the LIFO order set in Opened is undone.
void GachaCheckWindow::End() {
  atlas_box_.reset();
  if (ae_) ae_->Stop();
  ae_.reset();
  SetDone(true);
  System::SetLIFO(false);
  state_ = State::NONE;
}

// Closes the box in two runs. The first run that sees result_ sets clear_box_ but still draws; the
// next one stops the player, drops it and ends the task.
void GachaCheckWindow::BoxStep() {
  if (clear_box_) {
    if (ae_box_) ae_box_->Stop();
    ae_box_.reset();
    box_task_.Clear();
    return;
  }
  if (result_) clear_box_ = true;
  if (ae_box_) DispOn(ae_box_, static_cast<int>(Qv::Layer::FRONT));
}

void GachaCheckWindow::Disp() {
  DispOn(ae_, static_cast<int>(Qv::Layer::FRONT));
}

void GachaCheckWindow::Delete() {
  atlas_box_.reset();
  ae_.reset();
}

}  // namespace Popup

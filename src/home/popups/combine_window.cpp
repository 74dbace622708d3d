/*
 * Runs the last two steps of a combine. CombineWindow shows the materials and expected gains,
 * sends the mix for the selected character, stores the returned record and opens MixWindow with
 * the values from before and after. It then waits for that popup before closing itself, so
 * Result() is true only after a mix whose result has been dismissed. Both windows are state
 * machines stepped by Update, and NONE means that no input is handled.
 */
#include "home/popups/combine_window.h"

#include "data/ids/ae_id.h"
#include "data/master/master_chara.h"
#include "data/master/master_data.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/graphic.h"
#include "framework/text/text.h"
#include "home/icon/chara_icon.h"
#include "home/pages/page_util.h"
#include "home/popups/home_text.h"
#include "home/popups/scroll_view_window.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_chara.h"
#include "net/user/chara_data.h"
#include "net/user/player_data.h"
#include "net/user/user_data.h"

namespace Popup {

namespace {
using C = AeId::Combine;
using M = AeId::Mix;
}  // namespace

CombineWindow::CombineWindow(Token t, std::vector<std::shared_ptr<CharaIcon>> chara_icons,
                             std::shared_ptr<Qv::AePlayer> ae, int32_t plus_kp, int32_t skill_lv_up_probability,
                             std::shared_ptr<Qv::AePlayer> ae_common)
    : BaseWindow(t),
      ae_(std::move(ae)),
      chara_icons_(std::move(chara_icons)),
      plus_kp_(plus_kp),
      skill_lv_up_probability_(skill_lv_up_probability),
      ae_common_(std::move(ae_common)) {}

// Covers icons that Delete has not already destroyed; Delete empties the list, so no icon is
// destroyed by both.
CombineWindow::~CombineWindow() {
  for (auto& icon : chara_icons_) {
    if (icon) icon->Destroy();
  }
}

// Turns on the LIFO order that Close turns off again, so the setting lasts only as long as this
// window is open.
void CombineWindow::Opened() {
  state_ = State::START;
  // The result popup and server errors come in front of it while it is open.
  System::SetLIFO(true);
}

void CombineWindow::Update() {
  switch (state_) {
    case State::START: {
      if (!ReadyToStart(ae_)) return;
      ae_->Item(C::CombineText)->SetString(Home::HomeText::Get(Id::SYSTEM_TEXT::HOME_COMBINE_POPUP_MAIN));
      // One material with a rarity of 3 or more is enough for the notice: rarities 1, 2 and 3 show
      // it, 1, 2 and 2 do not. Without the master table the notice stays empty.
      bool valuable = false;
      if (const MasterChara* table = MasterData::Chara()) {
        for (const auto& icon : chara_icons_) {
          if (icon && table->Item(icon->CharaData().CharaId).rarity > 2) valuable = true;
        }
      }
      ae_->Item(C::Remind)->SetString(valuable ? Home::HomeText::Get(Id::SYSTEM_TEXT::HOME_COMBINE_POPUP_NOTICE) : "");
      ae_->Item(C::GetKPText)->SetString(std::to_string(plus_kp_));
      ae_->Item(C::SkillLvUpPercent)->SetString(std::to_string(skill_lv_up_probability_));
      // The slot layers are addressed as consecutive ids from CharaIcon1. An icon keeps its list
      // position as its slot, so a null entry leaves a gap, and slots past the end are hidden:
      // three icons fill three slots and hide seven.
      for (int i = 0; i < MAX_MATERIALS; ++i) {
        Qv::AeLayer* slot = ae_->Item(C::CharaIcon1 + i);
        if (i < static_cast<int>(chara_icons_.size()) && chara_icons_[static_cast<size_t>(i)]) {
          chara_icons_[static_cast<size_t>(i)]->Start();
          slot->Visible = true;
          slot->SetPlayer(chara_icons_[static_cast<size_t>(i)]->Ae());
        } else {
          slot->Visible = false;
        }
      }
      ae_->Loop = true;
      ae_->Play();
      state_ = State::MAIN;
      break;
    }
    case State::MAIN:
      if (ae_->Item(C::ButtonMix)->Tap()) {
        PlayDecision();
        std::vector<int32_t> materials;
        for (const auto& icon : chara_icons_) {
          if (icon) materials.push_back(icon->Uid());
        }
        // Copied and captured by the reply, so the record compared and updated is the one that was
        // sent, even if the selection has changed by then.
        const int32_t base = UserData::Player() != nullptr ? UserData::Player()->SelectCharaUID : 0;
        // Stops further taps on Mix or Stop until the reply moves the state on.
        state_ = State::NONE;
        auto api = Network::Api::Create<Network::ApiCharaMix>(base, materials, false);
        WebUtility::Connect<Network::ApiCharaMix>(api, [this, base,
                                                        life = life_.Take()](Network::ApiCharaMix& a) {
          if (!life) return;
          CharaDataList* list = UserData::Chara();
          // The old numbers are copied out before SetDataOw changes the list, and the record is
          // looked up afresh afterwards. Reading them later through before could give the new
          // values, or use a pointer that no longer holds.
          const CharaData* before = HomePage::Owned(base);
          const int old_kp = before != nullptr ? before->TotalKP : 0;
          const int old_lv = before != nullptr ? before->LvSkill : 0;
          if (list != nullptr && a.Result().chara) list->SetDataOw(*a.Result().chara);
          const CharaData* after = HomePage::Owned(base);
          // With no record after the update the new values equal the old ones, so the popup shows
          // no gain instead of zeros.
          const int new_kp = after != nullptr ? after->TotalKP : old_kp;
          const int new_lv = after != nullptr ? after->LvSkill : old_lv;
          int cap = 0;
          if (after != nullptr && MasterData::Chara() != nullptr) {
            const auto& row = MasterData::Chara()->Item(after->CharaId);
            // The total points at which the character counts as full, used only for colouring.
            // With a cost of 10 and maxima of 6, 6, 6 and 6 it is 10 * (24 - 4) = 200.
            cap = row.power_up_cost * (row.max_sha + row.max_spd + row.max_jmp + row.max_fli - 4);
          }
          MixWindow::Color okc, nkc, olc, nlc;
          MixWindow::Colours(old_kp, new_kp, cap, old_lv, new_lv, okc, nkc, olc, nlc);
          popup_window_ = System::Open<MixWindow>(ae_common_, old_kp, okc, new_kp, nkc, old_lv, olc, new_lv, nlc);
          state_ = State::WAIT_WINDOW;
        });
      } else if (ae_->Item(C::ButtonStop)->Tap()) {
        PlayDecision();
        result_ = false;
        Close();
      }
      break;
    // The result popup is polled here, and this window closes in the first Update that finds it
    // done.
    case State::WAIT_WINDOW:
      if (popup_window_ && popup_window_->Done()) {
        popup_window_.reset();
        result_ = true;
        Close();
      }
      break;
    case State::NONE:
      break;
  }
}

// Drops the player first and leaves state_ at NONE, so later Updates do not touch the null ae_.
// result_ must be set before this, because SetDone tells the opener that the window has finished.
void CombineWindow::Close() {
  ae_.reset();
  SetDone(true);
  System::SetLIFO(false);
  state_ = State::NONE;
}

void CombineWindow::Disp() {
  DispOn(ae_, static_cast<int>(Qv::Layer::FRONT));
}

void CombineWindow::Delete() {
  for (auto& icon : chara_icons_) {
    if (icon) icon->Destroy();
  }
  chara_icons_.clear();
  ae_.reset();
  ae_common_.reset();
}

MixWindow::MixWindow(Token t, std::shared_ptr<Qv::AePlayer> ae, int old_kp, Color old_kp_color, int new_kp,
                     Color new_kp_color, int old_lv, Color old_lv_color, int new_lv, Color new_lv_color)
    : BaseWindow(t),
      ae_(std::move(ae)),
      old_kp_(old_kp),
      new_kp_(new_kp),
      old_lv_(old_lv),
      new_lv_(new_lv),
      old_kp_color_(old_kp_color),
      new_kp_color_(new_kp_color),
      old_lv_color_(old_lv_color),
      new_lv_color_(new_lv_color) {}

// Works as a pair with EdgeColor: a bright fill with a dark outline of the same hue. WHITE and any
// value outside the enum fall to white on black.
Qv::ColorEx MixWindow::TextColor(Color c) {
  switch (c) {
    case Color::GREEN: return Qv::ColorEx(uint8_t{60}, uint8_t{255}, uint8_t{60}, uint8_t{255});
    case Color::RED: return Qv::ColorEx(uint8_t{255}, uint8_t{60}, uint8_t{60}, uint8_t{255});
    default: return Qv::ColorEx::White;
  }
}

Qv::ColorEx MixWindow::EdgeColor(Color c) {
  switch (c) {
    case Color::GREEN: return Qv::ColorEx(uint8_t{15}, uint8_t{70}, uint8_t{15}, uint8_t{255});
    case Color::RED: return Qv::ColorEx(uint8_t{60}, uint8_t{0}, uint8_t{0}, uint8_t{255});
    default: return Qv::ColorEx::Black;
  }
}

// A change outranks the limit for the new values, while the old ones show only the limit. With cap
// 200, points going from 190 to 200 give white then green, and 200 staying 200 gives red twice.
// Skill levels follow the same rule with a limit of 4: 3 to 4 is white then green, 4 to 4 is red
// twice.
void MixWindow::Colours(int old_kp, int new_kp, int cap, int old_lv, int new_lv, Color& okc, Color& nkc, Color& olc,
                        Color& nlc) {
  okc = old_kp >= cap ? Color::RED : Color::WHITE;
  nkc = new_kp != old_kp ? Color::GREEN : new_kp >= cap ? Color::RED : Color::WHITE;
  olc = old_lv >= 4 ? Color::RED : Color::WHITE;
  nlc = new_lv != old_lv ? Color::GREEN : new_lv >= 4 ? Color::RED : Color::WHITE;
}

void MixWindow::Update() {
  switch (state_) {
    case State::START: {
      if (!ReadyToStart(ae_)) return;
      ae_->Item(M::Mixed)->SetString(Home::HomeText::Get(Id::SYSTEM_TEXT::HOME_COMBINE_POPUP_CONFIRMATION));
      const std::pair<int, Color> paint[] = {{M::CollectKP, old_kp_color_},
                                             {M::CollectKP2, new_kp_color_},
                                             {M::SikillLv, old_lv_color_},
                                             {M::SikillLv2, new_lv_color_}};
      for (const auto& [layer, colour] : paint) {
        Qv::AeLayer* l = ae_->Item(layer);
        l->SetColor(TextColor(colour));
        // The outline colour lives in the text environment, which can be null; such a layer gets
        // the fill colour only.
        if (auto env = l->Environment()) env->EdgeCol = EdgeColor(colour);
      }
      ae_->Item(M::CollectKP)->SetString(std::to_string(old_kp_));
      ae_->Item(M::CollectKP2)->SetString(std::to_string(new_kp_));
      ae_->Item(M::SikillLv)->SetString("LV" + std::to_string(old_lv_));
      ae_->Item(M::SikillLv2)->SetString("LV" + std::to_string(new_lv_));
      PlayLooping(ae_);
      state_ = State::MAIN;
      break;
    }
    case State::MAIN:
      if (ClosedBy(ae_, M::Button)) {
        SetDone(true);
        state_ = State::NONE;
      }
      break;
    case State::NONE:
      break;
  }
}

// Drawn on LOADER while CombineWindow, still open underneath, draws on FRONT.
void MixWindow::Disp() {
  DispOn(ae_, static_cast<int>(Qv::Layer::LOADER));
}

void MixWindow::Delete() {
  ae_.reset();
}

}  // namespace Popup

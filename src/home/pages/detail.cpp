/*
 * Fills the status panel from the character the scene points at and turns taps into server calls,
 * popups or a result for the caller. The constructor only begins the loads; Start needs the main
 * player to be ready, links the gauges into it and keeps the normal and grey layers that Change
 * swaps later. Tap opens a popup and enters a waiting state, and Update watches for its end. A
 * confirmed power-up passes through SendPowerUp before EndPopup lets the panel take taps again.
 */
#include "home/pages/detail.h"

#include <algorithm>
#include <string>

#include "data/ids/ae_id.h"
#include "data/ids/atlas_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/master/master_data.h"
#include "data/master/master_power_up_places.h"
#include "data/ui/ae_scroll_layer.h"
#include "data/ui/popup_system.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "home/common/home_master.h"
#include "home/pages/chara_select.h"
#include "home/pages/page_util.h"
#include "home/popups/skill_window.h"
#include "home/popups/up_status_window.h"
#include "home/scene/home.h"
#include "net/client/api.h"
#include "net/client/web_utility.h"
#include "net/endpoints/api_chara.h"
#include "net/user/user_data.h"

namespace Home {

namespace {

using L = AeId::HomeStatus;
using namespace HomePage;

// Button and gauge are layer numbers in the panel; grey is the atlas sprite for the button's
// disabled look.
struct Place {
  int button, gauge, grey;
};
// Index i: SHADOW, SPEED, JUMP, FLIGHT.
constexpr std::array<Place, Detail::PLACE_MAX> kPlaces = {{
    {L::SplitButton, L::SplitGauge, AtlasId::Home::Status01},
    {L::SpeedButton, L::SpeedGauge, AtlasId::Home::Status02},
    {L::JumpButton, L::JumpGauge, AtlasId::Home::Status03},
    {L::FloatButton, L::FloatGauge, AtlasId::Home::Status04},
}};

// Limits only what is drawn: whether a power-up is possible is judged on the uncut level and
// maximum.
constexpr int kGaugeSteps = 32;

// The index follows kPlaces, and MaxLevel must use the same order, or a level would be checked
// against another status's limit.
int Level(const CharaData& c, int i) {
  switch (i) {
    case 0: return c.LvBranch;
    case 1: return c.LvMaxSpeed;
    case 2: return c.LvJump;
    default: return c.LvFlight;
  }
}

int MaxLevel(const MasterChara::Items& m, int i) {
  switch (i) {
    case 0: return m.max_sha;
    case 1: return m.max_spd;
    case 2: return m.max_jmp;
    default: return m.max_fli;
  }
}

// A null layer is skipped, so a look that was never obtained leaves the present layer in place.
void PutLayer(const std::shared_ptr<Qv::AePlayer>& ae, int no, std::shared_ptr<Qv::AeLayer> layer) {
  if (!Ready(ae) || no >= ae->Length() || !layer) return;
  ae->SetItem(no, std::move(layer));
}

// Inactive from the start, so the grey button takes no tap even before SetActive is called on it.
std::shared_ptr<AeLayerMono> Grey(const std::shared_ptr<Qv::Atlas>& atlas, int sprite) {
  auto l = std::make_shared<AeLayerMono>(Qv::AeTexture(atlas, sprite));
  l->Active = false;
  return l;
}

}  // namespace

Detail::Detail(Home* home) : home_(home) {
  ae_ = Loader::AePlayer::LoadAsync(Id::Ae::HomeStatus, home_->Atlas, false);
  const MasterPowerUpPlaces* places = MasterData::PowerUpPlaces();
  // Never more than the four places of the layout: a table of 6 rows gives 4, one of 3 gives 3,
  // and a missing table gives 4.
  place_count_ = std::min(PLACE_MAX, places != nullptr ? places->Length() : PLACE_MAX);
  for (int i = 0; i < place_count_; ++i)
    ae_gauge_[static_cast<size_t>(i)] = Loader::AePlayer::LoadAsync(Id::Ae::Gauge, home_->Atlas, false);
  ae_skill_gauge_ = Loader::AePlayer::LoadAsync(Id::Ae::SkillGauge, home_->Atlas, false);
  atlas_up_status_window_ = Loader::Atlas::LoadAsync(Id::Atlas::UpStatus);
  ae_up_status_window_ = Loader::AePlayer::LoadAsync(Id::Ae::Upstatus, atlas_up_status_window_, false);
  ae_skill_window_ = Loader::AePlayer::LoadAsync(Id::Ae::Skill, home_->AtlasDialog, false);
}

Detail::~Detail() {
  Destroy();
}

// If the panel is not ready, state_ stays NONE and Tap answers nothing until a later call
// succeeds. Once it has succeeded it should not run again, since by then a grey layer may sit
// where the normal one is read.
void Detail::Start() {
  if (!Ready(ae_)) return;
  // Taken before Change can put grey layers at these numbers; afterwards the normal look could no
  // longer be read from the panel.
  ae_layer_normal_ok_ = ae_->ItemPtr(L::Ok);
  ae_layer_normal_combine_ok_ = ae_->ItemPtr(L::CombineOk);
  ae_layer_mono_ok_ = Grey(home_->Atlas, AtlasId::Home::Ok);
  ae_layer_mono_combine_ok_ = Grey(home_->Atlas, AtlasId::Home::CombineOk);
  const bool has_chara = home_->SelectCharaUid > 0;
  for (int i = 0; i < place_count_; ++i) {
    const auto& gauge = ae_gauge_[static_cast<size_t>(i)];
    if (has_chara && Ready(gauge)) gauge->Play();
    // The gauge becomes part of the panel's layer, which is why Disp draws only ae_.
    if (Qv::AeLayer* l = AeItem(ae_, kPlaces[static_cast<size_t>(i)].gauge)) l->SetPlayer(gauge);
    ae_layer_normal_places_[static_cast<size_t>(i)] = ae_->ItemPtr(kPlaces[static_cast<size_t>(i)].button);
    ae_layer_mono_places_[static_cast<size_t>(i)] = Grey(home_->Atlas, kPlaces[static_cast<size_t>(i)].grey);
  }
  if (has_chara) {
    // The action buttons are set for the current page, with decide and combine still disabled.
    Change(true, false);
    if (Ready(ae_skill_gauge_)) ae_skill_gauge_->Play();
  }
  if (Qv::AeLayer* l = AeItem(ae_, L::SkillGauge)) l->SetPlayer(ae_skill_gauge_);
  ae_->Loop = true;
  ae_->Play();
  state_ = State::MAIN;
}

// With decisive_button_change false, the start, decide and combine buttons stay as they are and
// the second argument has no effect.
void Detail::Change(bool decisive_button_change, bool decisive_button_enable) {
  if (!Ready(ae_)) return;
  using Sub = Home::HomeSubState;
  const Sub sub = home_->SubState;
  if (sub != Sub::NONE) SetVisible(ae_, L::FrameOnFrame, sub != Sub::CHARA_DISP);

  // No record (no selected character yet, or one that is gone): the panel keeps what it shows.
  const CharaData* record = Owned(home_->SelectCharaUid);
  if (record == nullptr) return;
  const MasterChara::Items* master = HomeMaster::Chara(record->CharaId);
  if (master == nullptr) {
    HomeMaster::LogMissingChara(record->UID, record->CharaId);
    return;
  }
  SetText(ae_, L::NameText, master->disp_name);
  SetText(ae_, L::KPText, std::to_string(record->KP));

  // On CHARA_SELECT with enable true, start is hidden, decide is normal and active, and combine is
  // grey, hidden and inactive.
  if (sub != Sub::NONE && decisive_button_change) {
    const bool disp = sub == Sub::CHARA_DISP;
    SetVisible(ae_, L::Start, disp);
    SetActive(ae_, L::Start, disp);

    const bool select = sub == Sub::CHARA_SELECT;
    // The layer is swapped before the flags are set, because Visible and Active belong to the
    // layer object and would otherwise land on the one being replaced.
    if (select && decisive_button_enable)
      PutLayer(ae_, L::Ok, ae_layer_normal_ok_);
    else
      PutLayer(ae_, L::Ok, ae_layer_mono_ok_);
    SetVisible(ae_, L::Ok, select);
    SetActive(ae_, L::Ok, select && decisive_button_enable);

    const bool combine = sub == Sub::CHARA_COMBINED;
    if (combine && decisive_button_enable)
      PutLayer(ae_, L::CombineOk, ae_layer_normal_combine_ok_);
    else
      PutLayer(ae_, L::CombineOk, ae_layer_mono_combine_ok_);
    SetVisible(ae_, L::CombineOk, combine);
    SetActive(ae_, L::CombineOk, combine && decisive_button_enable);
  }

  for (int i = 0; i < place_count_; ++i) {
    const size_t k = static_cast<size_t>(i);
    // With level 5 of 10 and a cost of 3, KP 3 enables the button and KP 2 does not; at level 10
    // it stays grey whatever the KP.
    const bool enabled = Level(*record, i) < MaxLevel(*master, i) && record->KP >= master->power_up_cost;
    if (enabled) {
      PutLayer(ae_, kPlaces[k].button, ae_layer_normal_places_[k]);
      SetActive(ae_, kPlaces[k].button, true);
    } else {
      PutLayer(ae_, kPlaces[k].button, ae_layer_mono_places_[k]);
      SetActive(ae_, kPlaces[k].button, false);
    }
  }

  const MasterSkill::Items* skill = HomeMaster::Skill(record->SkillId);
  SetText(ae_, L::AbilityText, skill != nullptr ? skill->name : std::string());

  // Layer numbers fall as the step rises. LvSkill 2 shows gauge layers 8 and 7 and hides 6 and 5,
  // while all four blanks stay visible.
  for (int n = 1; n <= 4; ++n) {
    SetVisible(ae_skill_gauge_, AeId::SkillGauge::SkillBlank1 + 1 - n, true);  // SkillBlankN is layer 5 - N
    SetVisible(ae_skill_gauge_, 9 - n, n <= record->LvSkill);                   // SkillGaugeN is layer 9 - N
  }
  for (int i = 0; i < place_count_; ++i) {
    const auto& gauge = ae_gauge_[static_cast<size_t>(i)];
    const int max = std::min(kGaugeSteps, MaxLevel(*master, i));
    const int level = std::min(kGaugeSteps, Level(*record, i));
    // Blanks use layers 32 down to 1 and filled steps 64 down to 33. A maximum of 20 with level 5
    // shows blanks 32 to 13 and filled steps 64 to 60.
    for (int n = 1; n <= kGaugeSteps; ++n) {
      SetVisible(gauge, 33 - n, n <= max);    // BlankN
      SetVisible(gauge, 65 - n, n <= level);  // GaugeN
    }
  }
}

bool Detail::Tap() {
  if (state_ != State::MAIN) return false;
  const CharaData* record = Owned(home_->SelectCharaUid);
  if (Tapped(ae_, L::Ok)) {
    Decision();
    done_ = false;
    result_ = 0;
    // Copied so that the reply stores the uid that was sent, even if the panel has moved to
    // another character meanwhile.
    const int32_t uid = home_->SelectCharaUid;
    auto api = Network::Api::Create<Network::ApiCharaSelect>(uid, false);
    const Qv::LifeToken::Watch life = life_.Take();
    WebUtility::Connect<Network::ApiCharaSelect>(api, [this, life, uid](Network::ApiCharaSelect&) {
      if (!life) return;
      if (UserData::Player() != nullptr) UserData::Player()->ChangeSelectCharaUID(uid);
      home_->ChangeCharaSelect();
      // The decided character is now the selected one, so there is nothing left to decide and the
      // button goes grey.
      PutLayer(ae_, L::Ok, ae_layer_mono_ok_);
      SetActive(ae_, L::Ok, false);
      result_ = 0;
      done_ = true;
    });
    return true;
  }
  if (Tapped(ae_, L::CombineOk)) {
    Decision();
    done_ = true;
    result_ = 1;
    return true;
  }
  if (Tapped(ae_, L::Start)) {
    Decision();
    // Result 2 reports start and 1 above reports combine. Only start also leaves State::MAIN,
    // which shuts out further taps.
    result_ = 2;
    state_ = State::NONE;
    return true;
  }
  // The skill and power-up popups need a character to show.
  if (record == nullptr) return false;
  if (Tapped(ae_, L::Skillbutton)) {
    Decision();
    // The lists stay hidden while the popup is open; EndPopup brings back the one that fits the
    // page.
    home_->SetListsActive(false, false);
    popup_window_ = Popup::System::Open<Popup::SkillWindow>(record->SkillId, record->LvSkill, ae_skill_window_);
    done_ = false;
    result_ = 0;
    state_ = State::WAIT_SKILL_WINDOW;
    return true;
  }
  for (int i = 0; i < place_count_; ++i) {
    if (!Tapped(ae_, kPlaces[static_cast<size_t>(i)].button)) continue;
    Decision();
    // Place ids are the table index plus one: the first button gives 1, the fourth 4.
    places_id_ = static_cast<Id::POWER_UP_PLACES>(i + 1);
    home_->SetListsActive(false, false);
    popup_window_ = Popup::System::Open<Popup::UpStatusWindow>(home_->SelectCharaUid,
                                                              static_cast<int32_t>(places_id_),
                                                              ae_up_status_window_);
    done_ = false;
    result_ = 0;
    state_ = State::WAIT_UP_STATUS_WINDOW;
    return true;
  }
  return false;
}

void Detail::SendPowerUp() {
  // Neither Tap nor Update acts in this state, so the panel rests until the reply calls EndPopup.
  state_ = State::NONE;
  auto api = Network::Api::Create<Network::ApiCharaPowerUp>(home_->SelectCharaUid, places_id_, false);
  const Qv::LifeToken::Watch life = life_.Take();
  WebUtility::Connect<Network::ApiCharaPowerUp>(api, [this, life](Network::ApiCharaPowerUp& up) {
    if (!life) return;
    // The new record is stored first, because Change reads the character back from the user data.
    if (up.Result().chara && UserData::Chara() != nullptr) UserData::Chara()->SetDataOw(*up.Result().chara);
    Change(false, false);
    EndPopup();
  });
}

void Detail::Update() {
  if (state_ == State::WAIT_SKILL_WINDOW) {
    // A popup that does not exist counts as closed, so the panel cannot wait on it forever.
    if (!popup_window_ || popup_window_->Done()) {
      popup_window_.reset();
      EndPopup();
    }
  } else if (state_ == State::WAIT_UP_STATUS_WINDOW) {
    if (!popup_window_ || popup_window_->Done()) {
      // This second pointer keeps the window alive after the member is reset, so its result can
      // still be read.
      auto up = std::dynamic_pointer_cast<Popup::UpStatusWindow>(popup_window_);
      popup_window_.reset();
      if (up && up->Result())
        SendPowerUp();
      else
        EndPopup();
    }
  }
}

// Shows the list of the current page and hides the other; on the main page both stay hidden.
void Detail::EndPopup() {
  using Sub = Home::HomeSubState;
  home_->SetListsActive(home_->SubState == Sub::CHARA_SELECT, home_->SubState == Sub::CHARA_COMBINED);
  done_ = true;
  state_ = State::MAIN;
}

void Detail::Disp() {
  Draw(ae_);
}

void Detail::Destroy() {
  life_.End();  // replies still under way find their page gone
  HomePage::Delete(ae_skill_gauge_);
  HomePage::Delete(ae_skill_window_);
  // The player goes before the atlas it was loaded with, so it is never left holding a deleted
  // one.
  HomePage::Delete(ae_up_status_window_);
  if (atlas_up_status_window_) atlas_up_status_window_->Delete();
  atlas_up_status_window_.reset();
  // Each array entry is passed by reference and emptied, so a second pass from the destructor
  // finds no gauge to delete.
  for (auto& g : ae_gauge_) HomePage::Delete(g);
  HomePage::Delete(ae_);
  popup_window_.reset();
}

}  // namespace Home

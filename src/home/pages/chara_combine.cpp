/*
 * Runs the combine page on top of the shared page steps in CharaSelComBase: it previews what the
 * chosen materials give the base, opens the combine popup and applies its outcome to the tiles.
 * The choice itself lives in the scene's CharaIconListCombine and is read from there. A tap on a
 * tile goes through TapList to TileTapped and ChangeSelectChara, which stores the preview that
 * StartCombine hands to the popup. Update waits for that popup itself and leaves the other states
 * to UpdateSteps. Open has to run before In, because In binds the tiles that Open built.
 */
#include "home/pages/chara_combine.h"

#include <algorithm>
#include <string>

#include "data/ids/ae_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/master/master_data.h"
#include "data/master/master_skill_level_up_rate.h"
#include "data/ui/popup_system.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "home/common/home_master.h"
#include "home/icon/chara_icon.h"
#include "home/lists/scroll_view_vertical_list_chara.h"
#include "home/pages/page_util.h"
#include "home/popups/combine_window.h"
#include "home/scene/home.h"
#include "net/user/user_data.h"

namespace Home {

namespace {

using L = AeId::CharaSelect;
using namespace HomePage;

// Scans the table for the row whose id is the level. A null table or a level without a row gives
// 0.
int32_t LevelUpRate(int32_t level) {
  const MasterSkillLevelUpRate* table = MasterData::SkillLevelUpRate();
  if (table == nullptr) return 0;
  for (const auto& row : table->Values()) {
    if (row.id == level) return row.rate;
  }
  return 0;
}

// The static vector outlives the call, so ChangeSelectChara can hold a reference to it when there
// is no list.
const std::vector<int32_t>& NoMaterials() {
  static const std::vector<int32_t> none;
  return none;
}

}  // namespace

// Returns zeros for a base that is not owned and skips materials that are not. A material adds its
// rarity to the KP gain. If it shares the base's skill and that skill is at level 3 or lower, its
// TotalKP also adds to the chance, on top of one level rate: rate 5 and two such materials with
// TotalKP 3 and 4 give 5 + 3 + 4 = 12 percent.
CombinePreview PreviewCombine(int32_t base_uid, const std::vector<int32_t>& material_uids) {
  CombinePreview p;
  const CharaData* base = Owned(base_uid);
  if (base == nullptr) return p;
  int64_t plus = 0, chance = 0;
  for (int32_t uid : material_uids) {
    const CharaData* material = Owned(uid);
    if (material == nullptr) continue;
    if (const MasterChara::Items* m = HomeMaster::Chara(material->CharaId)) plus += m->rarity;
    if (base->LvSkill <= 3 && material->SkillId == base->SkillId) {
      // The level rate enters with the first matching material, so without a match the chance
      // stays 0 whatever the table says.
      if (chance == 0) chance = LevelUpRate(base->LvSkill);
      chance += material->TotalKP;
    }
  }
  if (const MasterChara::Items* m = HomeMaster::Chara(base->CharaId)) {
    const int64_t cap = HomeMaster::MaxKP(*m);
    // Cuts the gain to the room left: TotalKP 95, cap 99 and a gain of 7 leave 4. A base at 100
    // gets -1, which the clamp below turns into 0.
    if (int64_t{base->TotalKP} + plus > cap) plus = cap - base->TotalKP;
  }
  // A base already above its cap gains nothing; a negative gain is never shown.
  p.plus_kp = static_cast<int32_t>(std::clamp<int64_t>(plus, 0, INT32_MAX));
  p.probability = static_cast<int32_t>(std::clamp<int64_t>(chance, 0, 100));
  return p;
}

CharaCombine::CharaCombine(Home* home) : CharaSelComBase(home) {
  PrepareList(home_->CharaIconListCombine);
  ae_popup_ = Loader::AePlayer::LoadAsync(Id::Ae::Combine, home_->AtlasDialog, false);
  // One player per possible material, because the popup's tiles are shown together and each is
  // built on its own player.
  for (auto& ae : ae_popups_) ae = Loader::AePlayer::LoadAsync(Id::Ae::CharaIcon, home_->AtlasCharaIcon, false);
  ae_mix_ = Loader::AePlayer::LoadAsync(Id::Ae::Mix, home_->AtlasDialog, false);
}

void CharaCombine::In() {
  ShowList(home_->CharaIconListCombine);
  for (int no : {L::SelectFrame, L::HaveMaxButtonPos, L::HaveMaxButton01, L::MenuCombine, L::TextHaveMax,
                 L::TextHave, L::CharaProfile, L::CharaName})
    SetVisible(ae_, no, false);
  SetActive(ae_, L::HaveMaxButtonPos, false);
  SetActive(ae_, L::MenuCombine, false);
  // Written out as text, so it has to change together with SELECT_MAX.
  SetText(ae_, L::TextSelectMax, "10");
  SetText(ae_, L::TextSelect, "0");
  SetText(ae_, L::LvUpText, "0%");
  SetText(ae_, L::KPText, "0");
  plus_kp_ = 0;
  skill_lv_up_probability_ = 0;
  // Comes last: the base version calls the virtual ChangeChara, which lands in this class and
  // re-applies the list bound by ShowList above.
  CharaSelComBase::In();
}

// Resets the preview texts but not plus_kp_ and skill_lv_up_probability_, which ChangeSelectChara
// recomputes. The big tile takes the selected character's current owned record, and keeps its old
// one if that uid is no longer owned.
void CharaCombine::ChangeChara() {
  SetText(ae_, L::TextSelect, "0");
  SetText(ae_, L::LvUpText, "0%");
  SetText(ae_, L::KPText, "0");
  const CharaData* record = Owned(SelectedUid());
  if (record != nullptr && chara_icon_) chara_icon_->ChageCharaData(*record, home_->CharaAtlasOf(record->CharaId));
  if (home_->CharaIconListCombine != nullptr) home_->CharaIconListCombine->ApplyData();
  CharaSelComBase::ChangeChara();
}

void CharaCombine::ChangeSelectChara() {
  const auto* list = home_->CharaIconListCombine;
  const std::vector<int32_t>& materials = list != nullptr ? list->SelectUids() : NoMaterials();
  SetText(ae_, L::TextSelect, std::to_string(materials.size()));
  const CombinePreview p = PreviewCombine(SelectedUid(), materials);
  plus_kp_ = p.plus_kp;
  skill_lv_up_probability_ = p.probability;
  SetText(ae_, L::LvUpText, std::to_string(skill_lv_up_probability_) + "%");
  SetText(ae_, L::KPText, std::to_string(plus_kp_));
}

// The first handler that takes the tap ends the call, so the shared buttons win over the link to
// the select page, and both win over the list.
bool CharaCombine::Tap() {
  if (state_ != State::MAIN) return false;
  if (CharaSelComBase::Tap()) return true;
  if (TapOtherPage(L::MenuSelect, &Home::OpenCharaSelect)) return true;
  return TapList(home_->CharaIconListCombine);
}

void CharaCombine::TileTapped() {
  // The list toggled the material: the preview follows, and the combine button needs one at least.
  ChangeSelectChara();
  home_->ChangeDetail(!home_->CharaIconListCombine->SelectUids().empty());
}

void CharaCombine::StartCombine() {
  auto* list = home_->CharaIconListCombine;
  std::vector<std::shared_ptr<CharaIcon>> tiles;
  if (list != nullptr) {
    const std::vector<int32_t>& uids = list->SelectUids();
    // Stops at the number of popup players as well as at the number of materials. A material no
    // longer owned is skipped together with the player at its index.
    for (size_t i = 0; i < uids.size() && i < ae_popups_.size(); ++i) {
      const CharaData* c = Owned(uids[i]);
      if (c == nullptr) continue;
      tiles.push_back(std::make_shared<CharaIcon>(home_->AtlasCharaIcon, ae_popups_[i],
                                                  home_->CharaAtlasOf(c->CharaId), CharaIcon::Mark::NEW_LOCK, *c,
                                                  AeId::CharaIcon::Combine, true));
    }
  }
  popup_window_ = Popup::System::Open<Popup::CombineWindow>(tiles, ae_popup_, plus_kp_, skill_lv_up_probability_,
                                                           ae_mix_);
  // The list stays inactive until Update sees the popup finish and switches it back on.
  SetObjectActive(list, false);
  done_ = false;
  state_ = State::WAIT_COMBINE_WINDOW;
}

void CharaCombine::Update() {
  if (state_ != State::WAIT_COMBINE_WINDOW) {
    UpdateSteps(home_->CharaIconListCombine);
    return;
  }
  auto* list = home_->CharaIconListCombine;
  if (!popup_window_ || popup_window_->Done()) {
    // The cast shares ownership, so Result can still be read after popup_window_ is reset.
    auto combine = std::dynamic_pointer_cast<Popup::CombineWindow>(popup_window_);
    popup_window_.reset();
    if (combine && combine->Result() && list != nullptr) {
      home_->SelectCharaUid = SelectedUid();
      // A copy, because the tiles are matched against these uids after RemoveData has run, and the
      // list's own vector may change with its data.
      const std::vector<int32_t> materials = list->SelectUids();
      if (UserData::Chara() != nullptr) UserData::Chara()->RemoveData(materials);
      chara_icons_.erase(std::remove_if(chara_icons_.begin(), chara_icons_.end(),
                                        [&](const std::shared_ptr<CharaIcon>& t) {
                                          if (!t) return true;
                                          const bool gone = std::find(materials.begin(), materials.end(),
                                                                      t->Uid()) != materials.end();
                                          // remove_if calls the predicate once per tile, so a
                                          // spent tile is destroyed exactly once, before the page
                                          // lets go of it.
                                          if (gone) t->Destroy();
                                          return gone;
                                        }),
                         chara_icons_.end());
      // The base's tile reads its fresh owned record by uid (the popup replaced it from the reply).
      list->SetData(chara_icons_);
      ChangeChara();
      home_->ChangeDetail(false);
    }
    // Reached whether or not the combine went through; a cancelled popup leaves materials and
    // preview as they were.
    SetObjectActive(list, true);
    done_ = true;
    result_ = 0;
    state_ = State::MAIN;
  }
}

// Works on the scene's list rather than the parameter, since RefreshBlackFrame and SelectUids
// exist only on the combine list. Both the button and the preview are updated after the refresh,
// so they count the reduced choice.
void CharaCombine::AfterProfileWindow(ScrollViewVerticalListChara*) {
  auto* list = home_->CharaIconListCombine;
  if (list != nullptr) {
    // A character locked in the popup is no material any more.
    list->RefreshBlackFrame();
    list->ApplyData();
  }
  home_->ChangeDetail(list != nullptr && !list->SelectUids().empty());
  ChangeSelectChara();
}

void CharaCombine::BindSorted(ScrollViewVerticalListChara*) {
  // The chosen materials stay chosen.
  if (home_->CharaIconListCombine != nullptr) home_->CharaIconListCombine->SetDataNoClearSelect(chara_icons_);
}

void CharaCombine::Disp() {
  DispWithList(home_->CharaIconListCombine);
}

void CharaCombine::Close() {
  CloseWithList(home_->CharaIconListCombine);
}

void CharaCombine::Destroy() {
  CharaSelComBase::Destroy();
  HomePage::Delete(ae_mix_);
  for (auto& ae : ae_popups_) HomePage::Delete(ae);
  HomePage::Delete(ae_popup_);
}

}  // namespace Home

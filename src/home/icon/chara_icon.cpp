/*
 * Dresses a character tile by switching and filling layers of a loaded Ae player to match a
 * record, then reads taps back from layers of that same player. The constructor stores its inputs
 * and, for the Home marker, begins loading a second player for the character animation. Start does
 * the dressing once the tile's player is ready and sets the state to MAIN; until then Tap reports
 * nothing. Layers are reached through AeItem, whose null result makes a change to an absent layer
 * do nothing.
 */
#include "home/icon/chara_icon.h"

#include <string>

#include "data/ids/ae_id.h"
#include "data/ids/resource_id.h"
#include "data/loader/loader_ae_player.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/ae/ae_texture.h"
#include "framework/draw/atlas.h"
#include "home/common/home_master.h"
#include "home/pages/page_util.h"

namespace {

using L = AeId::CharaIcon;

void SetVisible(const std::shared_ptr<Qv::AePlayer>& ae, int no, bool visible) {
  if (Qv::AeLayer* l = AeItem(ae, no)) l->Visible = visible;
}

// Used for the layers Tap asks, the change button and the four frames; the other marks have just
// their visibility switched.
void SetShown(const std::shared_ptr<Qv::AePlayer>& ae, int no, bool on) {
  if (Qv::AeLayer* l = AeItem(ae, no)) {
    l->Visible = on;
    l->Active = on;
  }
}

bool Tapped(const std::shared_ptr<Qv::AePlayer>& ae, int no) {
  const Qv::AeLayer* l = AeItem(ae, no);
  return l != nullptr && l->Tap();
}

bool LongTapped(const std::shared_ptr<Qv::AePlayer>& ae, int no) {
  const Qv::AeLayer* l = AeItem(ae, no);
  return l != nullptr && l->LongTap();
}

// A type other than 1 or 2 falls to CharaTypeC. Start fills one layer for type 1 and six
// otherwise, so a new type must be handled in both places.
Id::Ae AnimeOfType(int32_t type) {
  if (type == 1) return Id::Ae::CharaTypeA;
  if (type == 2) return Id::Ae::CharaTypeB;
  return Id::Ae::CharaTypeC;
}

}  // namespace

Qv::AeLayer* AeItem(const std::shared_ptr<Qv::AePlayer>& ae, int no) {
  if (!ae || !ae->Ready() || no < 0 || no >= ae->Length()) return nullptr;
  return ae->Item(no);
}

CharaIcon::CharaIcon(std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
                     std::shared_ptr<Qv::Atlas> chara_atlas, Mark mark, const ::CharaData& chara_data,
                     int marker, bool is_disp_kp)
    : atlas_(std::move(atlas)),
      ae_(std::move(ae)),
      chara_data_(chara_data),
      mark_(mark),
      marker_(marker),
      is_disp_kp_(is_disp_kp),
      chara_atlas_(std::move(chara_atlas)) {
  // Other markers show the character as a still sprite on CharaPos, so ae_chara_ stays null for
  // them.
  if (marker_ != L::Home) return;
  const MasterChara::Items* row = HomeMaster::Chara(chara_data_.CharaId);
  if (row == nullptr) {
    HomeMaster::LogMissingChara(chara_data_.UID, chara_data_.CharaId);
    return;
  }
  // The load may finish after the first Start, which then leaves the animation out; a later Start
  // attaches it.
  ae_chara_ = Loader::AePlayer::LoadAsync(AnimeOfType(row->type), atlas_, false);
}

// The reference points either at the owned record or at chara_data_, so it lasts no longer than
// the one it found.
const ::CharaData& CharaIcon::CharaData() const {
  if (const ::CharaData* owned = HomePage::Owned(chara_data_.UID)) return *owned;
  return chara_data_;
}

void CharaIcon::Start(std::shared_ptr<Qv::AePlayer> ae) {
  if (ae) ae_ = std::move(ae);
  if (!ae_ || !ae_->Ready()) return;
  const ::CharaData& data = CharaData();
  chara_data_ = data;  // the last record seen stays, should the owned one go

  // NEW wins over the lock mark: a locked character that is still new shows just NEW.
  SetVisible(ae_, L::New, mark_ == Mark::NEW_LOCK && data.IsNew);
  SetShown(ae_, L::ChangeButton, mark_ == Mark::CHANGE);
  SetVisible(ae_, L::LockClose, mark_ == Mark::NEW_LOCK && !data.IsNew && data.Lock);

  const MasterChara::Items* row = HomeMaster::Chara(data.CharaId);
  // A character without a master row counts as rarity 0: no stars, no frame, and a maximum KP of
  // 0.
  const int rarity = row != nullptr ? row->rarity : 0;
  // Stars add up while frames exclude each other: rarity 3 lights Star2, Star3 and the gold frame.
  SetVisible(ae_, L::Star2, rarity > 1);
  SetVisible(ae_, L::Star3, rarity > 2);
  SetVisible(ae_, L::Star4, rarity > 3);

  SetVisible(ae_, L::SelectBlack, SelectBlackVisible);
  SetVisible(ae_, L::SelectBlue, false);
  SetVisible(ae_, L::SelectRed, false);

  // A rarity outside 1..4 lights no frame, so such a tile answers no tap.
  SetShown(ae_, L::IconRainbow, rarity == 4);
  SetShown(ae_, L::IconGold, rarity == 3);
  SetShown(ae_, L::IconSilver, rarity == 2);
  SetShown(ae_, L::IconBlue, rarity == 1);

  SetVisible(ae_, L::KPFrame, is_disp_kp_);
  SetVisible(ae_, L::KPText, is_disp_kp_);
  SetVisible(ae_, L::MaxKPText, is_disp_kp_);
  if (is_disp_kp_) {
    if (Qv::AeLayer* l = AeItem(ae_, L::KPText)) l->SetString(std::to_string(data.TotalKP));
    if (Qv::AeLayer* l = AeItem(ae_, L::MaxKPText))
      l->SetString(std::to_string(row != nullptr ? HomeMaster::MaxKP(*row) : 0));
  }

  if (marker_ != L::Home) {
    SetVisible(ae_, L::CharaAE, false);
    if (Qv::AeLayer* l = AeItem(ae_, L::CharaPos)) {
      if (chara_atlas_) l->SetTexture(Qv::AeTexture(chara_atlas_, 0));
    }
  } else {
    SetVisible(ae_, L::CharaPos, false);
    if (ae_chara_ && ae_chara_->Ready() && chara_atlas_) {
      const int type = row != nullptr ? row->type : 0;
      if (type == 1) {
        if (Qv::AeLayer* l = AeItem(ae_chara_, 0)) l->SetTexture(Qv::AeTexture(chara_atlas_, 0));
      } else {
        // Sprites and layers run in opposite orders: sprite 0 goes to layer 5 and sprite 5 to
        // layer 0.
        for (int k = 0; k <= 5; ++k) {
          if (Qv::AeLayer* l = AeItem(ae_chara_, 5 - k)) l->SetTexture(Qv::AeTexture(chara_atlas_, k));
        }
      }
      if (Qv::AeLayer* l = AeItem(ae_, L::CharaAE)) l->SetPlayer(ae_chara_);
      ae_chara_->Loop = true;
      ae_chara_->Play();
    }
  }

  ae_->Loop = true;
  // A marker the player does not have falls back to a plain Play.
  if (marker_ >= 0 && marker_ < ae_->MarkerCount())
    ae_->Play(marker_, -1);
  else
    ae_->Play();
  state_ = State::MAIN;
}

CharaIcon::TapType CharaIcon::Tap() const {
  if (state_ != State::MAIN) return TapType::NONE;
  if (Tapped(ae_, L::ChangeButton)) return TapType::CHANGE_BUTTON;
  for (int frame : {L::IconRainbow, L::IconGold, L::IconSilver, L::IconBlue}) {
    if (Tapped(ae_, frame)) return TapType::NORMAL_TAP;
  }
  // Long taps are tested after a full pass for short ones, so a short tap wins if both are
  // reported.
  for (int frame : {L::IconRainbow, L::IconGold, L::IconSilver, L::IconBlue}) {
    if (LongTapped(ae_, frame)) return TapType::LONG_TAP;
  }
  return TapType::NONE;
}

// The reset makes a second call do nothing, which matters because the destructor calls this again
// after an explicit Destroy.
void CharaIcon::Destroy() {
  if (ae_chara_) ae_chara_->Delete();
  ae_chara_.reset();
}

void CharaIcon::ChageCharaData(const ::CharaData& chara_data, std::shared_ptr<Qv::Atlas> chara_atlas) {
  chara_data_ = chara_data;
  chara_atlas_ = std::move(chara_atlas);
  // Null keeps the current player. If that is not ready, the new record is stored but shows at the
  // next successful Start.
  Start(nullptr);
}

/*
 * Connects character tiles to the recycled pool and turns taps on pool entries into selections.
 * ApplyListData gives a tile the pool player that now shows it; Tap repeats the same index
 * calculation, asks the tile, and leaves a normal tap to the derived list's TapProcess. The
 * selected character lives in home_->SelectCharaUid, shared with the home scene. The combine list
 * also keeps chosen materials in SelectUids_, which must agree with each tile's
 * SelectBlackVisible. Initialize has to run before SetData, because it builds the pool and the
 * line span.
 */
#include "home/lists/scroll_view_vertical_list_chara.h"

#include <algorithm>

#include "data/ids/ae_id.h"
#include "data/sound/se_player.h"
#include "data/ui/ae_scroll_view.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "home/pages/page_util.h"
#include "home/scene/home.h"
#include "net/user/user_data.h"
#include "platform/device/scroll_view.h"

namespace {

using L = AeId::CharaIcon;
using HomePage::SelectedUid;

void Sound(Id::Se id) {
  HomePage::Se(id);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// ScrollViewVerticalListChara

void ScrollViewVerticalListChara::Initialize(Id::Ae id, std::shared_ptr<Qv::Atlas> atlas, int marker,
                                             Home::Home* home) {
  ScrollViewVerticalListBase::Initialize(id, std::move(atlas), marker);
  // Set even when the base call returns early, so a repeated Initialize can still change the home.
  home_ = home;
}

void ScrollViewVerticalListChara::SetData(const CharaIconList& chara_icons) {
  chara_icons_ = chara_icons;
  CurrentItemViewNum = static_cast<int>(chara_icons_.size());
  // Keeps the present scroll offset as far as the new length allows; lists that want another
  // position set it after this call.
  UpdateContentSize();
  UpdateScrollPosition();
  ApplyData();
  IsEnableUpdate = true;
}

void ScrollViewVerticalListChara::ClearData() {
  for (const auto& icon : chara_icons_) {
    if (icon) icon->Destroy();
  }
  // CurrentItemViewNum keeps its old value, which is why ApplyListData and Tap check indexes
  // against chara_icons_ itself.
  chara_icons_.clear();
}

void ScrollViewVerticalListChara::ApplyListData(ItemObject& item, int index) {
  if (index < 0 || index >= static_cast<int>(chara_icons_.size())) return;
  const std::shared_ptr<CharaIcon>& tile = chara_icons_[static_cast<size_t>(index)];
  if (!tile || item.AeElement == nullptr) return;
  // An entry still loading cannot be dressed, so the flag asks MainUpdate for another fill later.
  if (!item.AeElement->Ready()) {
    pending_dress_ = true;
    return;
  }
  tile->Start(item.AeElement->Ae);
  const int32_t uid = tile->Uid();
  // The red and blue marks are set after Start, because Start hides both.
  if (Qv::AeLayer* l = AeItem(item.AeElement->Ae, L::SelectRed))
    l->Visible = home_ != nullptr && uid == home_->SelectCharaUid;
  if (Qv::AeLayer* l = AeItem(item.AeElement->Ae, L::SelectBlue)) l->Visible = uid == SelectedUid();
}

void ScrollViewVerticalListChara::MainUpdate() {
  if (!pending_dress_ || !Ready()) return;
  // Cleared before the refill, since ApplyListData may raise it again.
  pending_dress_ = false;
  ApplyData();
}

CharaIcon::TapType ScrollViewVerticalListChara::Tap() {
  const int per_line = std::max(1, MaxRawNum);
  for (size_t i = 0; i < ColumnList.size(); ++i) {
    ListItemObject& line = ColumnList[i];
    for (size_t j = 0; j < line.ObjectList.size(); ++j) {
      const int d = static_cast<int>(j) + per_line * (static_cast<int>(i) + CurrentColumnIndex);
      if (d < 0) continue;
      const AeScrollElement* e = line.ObjectList[j].AeElement;
      if (e == nullptr || !e->Ae || !e->Ae->Ready() || !e->Ae->Active) continue;
      // Indexes rise along the pool, so the first one past the data ends the search.
      if (d >= static_cast<int>(chara_icons_.size())) return CharaIcon::TapType::NONE;
      const std::shared_ptr<CharaIcon>& tile = chara_icons_[static_cast<size_t>(d)];
      if (!tile) continue;
      // The tile answers through the pool player that shows it now.
      if (tile->Ae() != e->Ae) continue;
      const CharaIcon::TapType tap = tile->Tap();
      // A tap that TapProcess turns down is reported as NONE, so the caller sees no change.
      if (tap == CharaIcon::TapType::NORMAL_TAP)
        return TapProcess(d) ? CharaIcon::TapType::NORMAL_TAP : CharaIcon::TapType::NONE;
      if (tap == CharaIcon::TapType::LONG_TAP) {
        // A long tap records its own uid and leaves SelectCharaUid as it was.
        if (home_ != nullptr) home_->SelectCharaUidLongTap = tile->Uid();
        return CharaIcon::TapType::LONG_TAP;
      }
    }
  }
  return CharaIcon::TapType::NONE;
}

// For positions set by code. Unlike OnScroll it refills even when no line was crossed, and it
// stores the content position so that the next Update does not repeat the jump with a fade.
void ScrollViewVerticalListChara::ScrollNoFade() {
  if (ColumnSpan > 0) CurrentColumnIndex = static_cast<int>(ContentOffset() / ColumnSpan);
  const int n = CurrentColumnIndex - PrevColumnIndex;
  Shift(n, false);
  PrevColumnIndex = CurrentColumnIndex;
  if (ScrollRect != nullptr && ScrollRect->Content != nullptr) last_content_y_ = ScrollRect->Content->Position.y;
  UpdateScrollPosition();
  ApplyData();
}

// ---------------------------------------------------------------------------------------------------
// ScrollViewVerticalListSelect

void ScrollViewVerticalListSelect::SetData(const CharaIconList& chara_icons) {
  ScrollViewVerticalListChara::SetData(chara_icons);
  if (ScrollRect != nullptr) ScrollRect->SetNormalizedPosition({1, 0});
  const float range = ScrollRange();
  float c = 0;
  const int per_line = std::max(1, MaxRawNum);
  for (size_t k = 0; k < chara_icons_.size(); ++k) {
    if (chara_icons_[k] && home_ != nullptr && chara_icons_[k]->Uid() == home_->SelectCharaUid) {
      c = ColumnSpan * static_cast<float>(static_cast<int>(k) / per_line);
      break;
    }
  }
  // A list that fits has no range: it stays at its top instead of dividing by zero.
  const float y = range > 0 ? std::max(0.0f, 1.0f - c / range) : 1.0f;
  if (ScrollRect != nullptr) ScrollRect->SetNormalizedPosition({1, y});
  ScrollNoFade();
}

// Tap has already checked that the index is in range and the tile is not null. Tapping the
// character already selected returns false.
bool ScrollViewVerticalListSelect::TapProcess(int index) {
  const std::shared_ptr<CharaIcon>& tile = chara_icons_[static_cast<size_t>(index)];
  if (home_ == nullptr || tile->Uid() == home_->SelectCharaUid) return false;
  Sound(Id::Se::se003_select);
  home_->SelectCharaUid = tile->Uid();
  // Refills the entries so that the red mark moves to the new choice.
  ApplyData();
  return true;
}

// ---------------------------------------------------------------------------------------------------
// ScrollViewVerticalListCombine

void ScrollViewVerticalListCombine::SetData(const CharaIconList& chara_icons) {
  ScrollViewVerticalListChara::SetData(chara_icons);
  ResetScrollPosition();
  ScrollNoFade();
  SelectUids_.clear();
  for (const auto& icon : chara_icons_) {
    if (icon) icon->SelectBlackVisible = false;
  }
  // The fills above ran with the old veil flags, so the tiles are dressed once more after clearing
  // them.
  ApplyData();
}

// Keeps SelectUids_, so the given tiles must carry matching SelectBlackVisible flags: TapProcess
// toggles by the flag and edits the uids.
void ScrollViewVerticalListCombine::SetDataNoClearSelect(const CharaIconList& chara_icons) {
  SetDataSub(chara_icons);
}

void ScrollViewVerticalListCombine::SetDataSub(const CharaIconList& chara_icons) {
  ScrollViewVerticalListChara::SetData(chara_icons);
  ResetScrollPosition();
  ScrollNoFade();
}

// Drops materials that have since been locked. It changes the flag and the uid list; the veil on
// screen follows at the tile's next Start.
void ScrollViewVerticalListCombine::RefreshBlackFrame() {
  for (const auto& icon : chara_icons_) {
    if (!icon || !icon->SelectBlackVisible || !icon->CharaData().Lock) continue;
    icon->SelectBlackVisible = false;
    SelectUids_.erase(std::remove(SelectUids_.begin(), SelectUids_.end(), icon->Uid()), SelectUids_.end());
  }
}

bool ScrollViewVerticalListCombine::TapProcess(int index) {
  const std::shared_ptr<CharaIcon>& tile = chara_icons_[static_cast<size_t>(index)];
  if (home_ == nullptr) return false;
  // The owned record as it is now (a lock set in the profile popup counts at once).
  const CharaData& c = tile->CharaData();
  bool result = false;
  Id::Se sound = Id::Se::UNDEFINE;
  // One tap can do two things: select the character for display here, then add or remove it as a
  // material below.
  if (c.UID != home_->SelectCharaUid) {
    home_->SelectCharaUid = c.UID;
    ApplyData();
    result = true;
    sound = Id::Se::se003_select;
  }
  // A full set blocks additions alone; a tile already chosen can still be removed.
  const bool full = static_cast<int>(SelectUids_.size()) >= SELECT_MAX;
  // The SelectedUid character and locked ones cannot become materials, but the tap still counts if
  // it changed the displayed character.
  if (c.UID == SelectedUid() || c.Lock || (!tile->SelectBlackVisible && full)) {
    if (sound != Id::Se::UNDEFINE) Sound(sound);
    return result;
  }
  const bool shown = !tile->SelectBlackVisible;
  // Changes the veil at once without refilling the list; the flag stored at the end makes it last
  // through the next Start.
  if (Qv::AeLayer* l = AeItem(tile->Ae(), L::SelectBlack)) l->Visible = shown;
  if (!shown) {
    SelectUids_.erase(std::remove(SelectUids_.begin(), SelectUids_.end(), c.UID), SelectUids_.end());
    // Replaces the select sound picked above, so one tap plays one sound.
    Sound(Id::Se::se002_cancel);
  } else {
    SelectUids_.push_back(c.UID);
    Sound(Id::Se::se003_select);
  }
  tile->SelectBlackVisible = shown;
  return true;
}

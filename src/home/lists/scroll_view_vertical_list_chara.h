#pragma once
// The character lists of the select and combine pages: a list of CharaIcon tiles bound to the recycling
// pool, each pool entry's player dressed as the tile of the item it shows, and taps on the tiles turned
// into a selection. Select: a tap picks the character shown in the detail panel, and the list opens
// scrolled to it. Combine: a tap shows the character in the panel and marks or unmarks it as material
// (at most 10, never the selected character, nor a locked one).

#include <cstdint>
#include <memory>
#include <vector>

#include "home/icon/chara_icon.h"
#include "home/lists/scroll_view_vertical_list_base.h"

namespace Home {
class Home;
}

using CharaIconList = std::vector<std::shared_ptr<CharaIcon>>;

class ScrollViewVerticalListChara : public ScrollViewVerticalListBase {
 public:
  void Initialize(Id::Ae id, std::shared_ptr<Qv::Atlas> atlas, int marker, Home::Home* home);

  virtual void SetData(const CharaIconList& chara_icons);
  // Destroys every bound tile, then unbinds them.
  void ClearData();
  // The tap on a tile this frame, after the list's selection rule ran.
  CharaIcon::TapType Tap();
  // Re-syncs the pool with the scroll position, every moved entry at full alpha at once.
  void ScrollNoFade();

  const CharaIconList& Icons() const { return chara_icons_; }
  Home::Home* HomeScene() const { return home_; }

 protected:
  void ApplyListData(ItemObject& item, int index) override;
  void MainUpdate() override;
  virtual bool TapProcess(int index) { return false; }

  CharaIconList chara_icons_;
  Home::Home* home_ = nullptr;

 private:
  // An entry was filled before its player had loaded: the pool is refilled once every player is in.
  bool pending_dress_ = false;
};

class ScrollViewVerticalListSelect : public ScrollViewVerticalListChara {
 public:
  void SetData(const CharaIconList& chara_icons) override;

 protected:
  bool TapProcess(int index) override;
};

class ScrollViewVerticalListCombine : public ScrollViewVerticalListChara {
 public:
  static constexpr int SELECT_MAX = 10;

  void SetData(const CharaIconList& chara_icons) override;
  // Binds, scrolls to the top and re-syncs, keeping the chosen materials.
  void SetDataNoClearSelect(const CharaIconList& chara_icons);
  void SetDataSub(const CharaIconList& chara_icons);
  // Drops characters that are locked now from the chosen materials.
  void RefreshBlackFrame();

  const std::vector<int32_t>& SelectUids() const { return SelectUids_; }

 protected:
  bool TapProcess(int index) override;

 private:
  std::vector<int32_t> SelectUids_;
};

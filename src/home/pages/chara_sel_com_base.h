#pragma once
// CharaSelComBase: the base of the two list pages (select and combine). Both show every owned character
// as a small tile in a vertical list, the selected character as a large tile, a sort button with the
// name of the current order, and a menu. The base builds and sorts the tiles, shows and hides the page,
// and handles the shared taps: home button, long tap on the large tile, sort button.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/util/life_token.h"
#include "home/pages/chara_sort.h"

namespace Qv {
class AePlayer;
}
namespace Popup {
class BaseWindow;
}
class CharaIcon;
class ScrollViewVerticalListChara;

namespace Home {

class Home;

class CharaSelComBase {
 public:
  enum class State : int32_t {
    NONE = 0,
    IN = 1,
    MAIN = 2,
    CHANGE_SUB_STATE = 3,
    WAIT_PROFILE_WINDOW = 4,
    WAIT_COMBINE_WINDOW = 5,
    WAIT_SORT_WINDOW = 6,
  };
  using SortType = ::Home::SortType;

  explicit CharaSelComBase(Home* home);
  virtual ~CharaSelComBase();

  void Open();
  virtual bool Tap();
  virtual void In();
  virtual void Update() = 0;
  virtual void Disp() = 0;
  virtual void Destroy();
  virtual void ChangeChara();
  virtual void Close();

  void UpdateIn();
  void Sort(SortType sort_type);

  bool Done() const { return done_; }
  int Result() const { return result_; }
  State GetState() const { return state_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }
  const std::vector<std::shared_ptr<CharaIcon>>& Icons() const { return chara_icons_; }
  const std::shared_ptr<CharaIcon>& BigTile() const { return chara_icon_; }
  const std::shared_ptr<Qv::AePlayer>& SortAe() const { return ae_sort_; }

 protected:
  bool done_ = true;
  int result_ = 0;
  Home* home_ = nullptr;
  State state_ = State::NONE;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::vector<std::shared_ptr<CharaIcon>> chara_icons_;
  std::shared_ptr<CharaIcon> chara_icon_;
  std::shared_ptr<Qv::AePlayer> ae_chara_icon_;
  std::shared_ptr<Popup::BaseWindow> popup_window_;
  std::shared_ptr<Qv::AePlayer> ae_sort_;
  Qv::LifeToken life_;  // popup and reply callbacks check it

  // The page's tile list (null: the scene has none): made ready and hidden when the page is built, shown
  // with the tiles when it comes in, drawn over the Scroll layer after the page, emptied when it closes.
  void PrepareList(ScrollViewVerticalListChara* list);
  void ShowList(ScrollViewVerticalListChara* list);
  void DispWithList(ScrollViewVerticalListChara* list);
  void CloseWithList(ScrollViewVerticalListChara* list);

  // The taps after the shared ones that both pages answer alike: the menu button to the other list page
  // (Out, that page opened through open, Result 2), and a tap on the list, whose normal tap is the page's
  // (TileTapped) and whose long tap opens the tapped character's profile.
  bool TapOtherPage(int menu_layer, void (Home::*open)());
  bool TapList(ScrollViewVerticalListChara* list);
  virtual void TileTapped() {}

  // The step machine of both pages: IN, CHANGE_SUB_STATE, WAIT_PROFILE_WINDOW and WAIT_SORT_WINDOW; a
  // page's Update runs it for every state it does not step itself.
  void UpdateSteps(ScrollViewVerticalListChara* list);
  // After the profile popup closed, with the list shown again: the list redrawn (a lock or new mark may
  // have changed).
  virtual void AfterProfileWindow(ScrollViewVerticalListChara* list);
  // After a confirmed sort: the list bound to the tiles in their new order.
  virtual void BindSorted(ScrollViewVerticalListChara* list);
};

}  // namespace Home

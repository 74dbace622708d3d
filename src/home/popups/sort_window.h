#pragma once
// The order of the character lists: one of five keys, ascending or descending. Edits the settings record
// while open, saves it on OK and puts the old values back on cancel.

#include <memory>

#include "data/settings/chara_sort_type.h"
#include "data/ui/popup_system.h"

namespace Qv {
class AePlayer;
}

namespace Popup {

class SortWindow : public BaseWindow {
 public:
  enum class State { NONE = 0, START = 1, MAIN = 2 };
  static constexpr int SORT_TYPE_COUNT = 5;

  SortWindow(Token t, std::shared_ptr<Qv::AePlayer> ae);

  void Update() override;
  void Disp() override;
  void Delete() override;

  bool Result() const { return result_; }
  State GetState() const { return state_; }

  static int OffLayer(int type) { return 14 - 2 * type; }
  static int OnLayer(int type) { return 15 - 2 * type; }

 private:
  void ChangeSortButton();
  void ChangeOrderButton();
  bool SortButtonTap();
  bool OrderButtonTap();

  State state_ = State::START;
  std::shared_ptr<Qv::AePlayer> ae_;
  bool result_ = false;
  Home::CharaSelComBaseSortType sort_type_back_{};
  bool is_descending_order_back_ = false;
};

}  // namespace Popup

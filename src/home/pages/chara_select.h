#pragma once
// CharaSelect: the list page on which the player chooses the character to run with. A tap on a tile
// moves the detail panel to it; the panel's decide button makes it the selected character. The page
// also shows the kind profile and name, the owned count against the holding limit and the button that
// extends the limit for premium currency.

#include "home/pages/chara_sel_com_base.h"

namespace Home {

class CharaSelect : public CharaSelComBase {
 public:
  explicit CharaSelect(Home* home);

  bool Tap() override;
  void In() override;
  void Update() override;
  void Disp() override;
  void ChangeChara() override;
  void Close() override;

  void CharaExtensionCheck();
  bool ExtensionFlag() const { return extension_flag_; }

 private:
  void TileTapped() override;
  void StartExtension();
  void EndExtension();

  bool extension_flag_ = false;
};

}  // namespace Home

#pragma once
// CharaCombine: the list page on which the player feeds other owned characters (the materials) into the
// selected character (the base). Taps on tiles toggle materials (at most 10) and move the detail panel;
// after each tap the page previews the KP the base gains and the chance that its skill level rises. The
// panel's combine button opens the combine popup, which makes the call; on success the materials leave
// the owned characters and the list.

#include <array>
#include <cstdint>
#include <memory>

#include "home/pages/chara_sel_com_base.h"

namespace Home {

// The preview of a combine: KP gain (capped) and skill level-up chance in percent.
struct CombinePreview {
  int32_t plus_kp = 0;
  int32_t probability = 0;
};
// The preview for a base and its materials (owned uids, in the order chosen).
CombinePreview PreviewCombine(int32_t base_uid, const std::vector<int32_t>& material_uids);

class CharaCombine : public CharaSelComBase {
 public:
  static constexpr int SELECT_MAX = 10;

  explicit CharaCombine(Home* home);

  bool Tap() override;
  void In() override;
  void Update() override;
  void Disp() override;
  void Destroy() override;
  void ChangeChara() override;
  void Close() override;

  void ChangeSelectChara();
  void StartCombine();

  int32_t PlusKP() const { return plus_kp_; }
  int32_t SkillLvUpProbability() const { return skill_lv_up_probability_; }

 private:
  void TileTapped() override;
  void AfterProfileWindow(ScrollViewVerticalListChara* list) override;
  void BindSorted(ScrollViewVerticalListChara* list) override;

  std::shared_ptr<Qv::AePlayer> ae_popup_;
  std::array<std::shared_ptr<Qv::AePlayer>, SELECT_MAX> ae_popups_{};
  int32_t plus_kp_ = 0;
  int32_t skill_lv_up_probability_ = 0;
  std::shared_ptr<Qv::AePlayer> ae_mix_;
};

}  // namespace Home

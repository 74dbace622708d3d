#pragma once
// The scene "StageSelect": the open stages split into a ranking and a challenge list, each shown as
// pages of four entries with wrapping arrows; the selected character's tile (a long press opens its
// profile); choosing a stage asks to start it and hands over into the run.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ui/popup_system.h"
#include "framework/core/base_scene.h"
#include "framework/util/life_token.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
namespace Platform {
class SceneObject;
}
class AeScrollView;
class CharaIcon;

namespace Home {

class StageSelect : public Qv::BaseScene {
 public:
  static constexpr const char* SCENE_NAME = "StageSelect";
  static constexpr int BUTTON_MAX = 4;
  static constexpr int challenge_index_tbl_[BUTTON_MAX] = {16, 17, 18, 19};
  static constexpr int ranking_index_tbl_[BUTTON_MAX] = {12, 13, 14, 15};

  enum class State {
    NONE = 0,
    START = 1,
    FADE_IN = 2,
    MAIN = 3,
    HEADER = 4,
    CHANGE_RANKING = 5,
    CHANGE_CHALLENGE = 6,
    WAIT_STAGE_SELECT_WINDOW = 7,
    WAIT_CHARA_PROFILE_WINDOW = 8,
    FADE_OUT = 9,
    FADE_OUT_GAME = 10,
  };
  struct SortBuf {
    int id = 0;
    int sort_id = 0;
  };

  Platform::SceneObject* ScrollViewQvCoin = nullptr;
  AeScrollView* AeScrollViewQvCoin = nullptr;

  void Start() override;
  void OnDestroy() override;
  void UpdateMain() override;

  static int GetPageMax(int count);
  static int GetPage(int now, int add, int max);
  static std::string GetDate(std::string_view date);
  // Splits open stage ids by their master rows (1 challenge, 2 ranking; others and unknown ids nowhere)
  // and sorts each by sort_id.
  static void Split(const std::vector<int32_t>& ids, std::vector<SortBuf>& ranking, std::vector<SortBuf>& challenge);

  State GetState() const { return state_; }
  int RankingPage() const { return ranking_page_; }
  int ChallengePage() const { return challenge_page_; }
  const std::vector<SortBuf>& Ranking() const { return ranking_; }
  const std::vector<SortBuf>& Challenge() const { return challenge_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }
  const std::shared_ptr<Qv::AePlayer>& RankingEntry(int i) const { return ae_ranking_[i]; }
  const std::shared_ptr<Qv::AePlayer>& ChallengeEntry(int i) const { return ae_challenge_[i]; }

 private:
  void GetList();
  bool ButtonTap();
  void ChangeButton(bool challenge, int add);
  void ButtonUpdate(bool challenge, int add);
  void SetRanking(int page);
  void SetChallenge(int page);
  void SetEntries(bool challenge, int page);
  void OpenPopup();
  void Init();

  State state_ = State::NONE;
  std::shared_ptr<Qv::Atlas> atlas_chara_;
  std::shared_ptr<Qv::Atlas> atlas_chara_icon_;
  std::shared_ptr<Qv::AePlayer> ae_chara_icon_;
  std::shared_ptr<CharaIcon> chara_icon_;
  std::shared_ptr<Qv::AePlayer> ae_chara_profile_, ae_chara_icon_profile_;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::shared_ptr<Qv::AePlayer> ae_ranking_[BUTTON_MAX], ae_challenge_[BUTTON_MAX];
  std::shared_ptr<Qv::Atlas> atlas_dialog_;
  std::shared_ptr<Qv::AePlayer> ae_stagestart_;
  int ranking_page_ = 0, challenge_page_ = 0;
  int change_add_ = 0;
  std::shared_ptr<Popup::BaseWindow> m_Win;
  std::vector<SortBuf> ranking_, challenge_;
  bool list_arrived_ = false;
  Qv::LifeToken life_;  // the server replies check it
};

void RegisterStageSelectScene();

}  // namespace Home

namespace Popup {

class StageSelectWindow : public BaseWindow {
 public:
  enum class State { NONE = 0, START = 1, MAIN = 2, END = 3 };

  StageSelectWindow(Token t, std::shared_ptr<Qv::AePlayer> ae);

  void Update() override;
  void Disp() override;
  void Delete() override;
  bool Result() const { return result_; }
  State GetState() const { return state_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }

 protected:
  void Opened() override;

 private:
  bool result_ = false;
  State state_ = State::START;
  std::shared_ptr<Qv::AePlayer> ae_;
};

}  // namespace Popup

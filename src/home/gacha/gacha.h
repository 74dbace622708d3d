#pragma once
// The scene "Gacha": the gachas on offer side by side (one panel per kind, at most the three slots of
// the layout), the draw of a button through its confirmation and result popups, a fresh list after
// every draw, the probability page of a gacha, and the way back home. Until the first-run gacha is done
// it lists and draws the tutorial gacha.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ids/resource_id.h"
#include "framework/core/base_scene.h"
#include "net/endpoints/api_gacha.h"
#include "framework/util/life_token.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
namespace Platform {
class SceneObject;
}
namespace Popup {
class BaseWindow;
}
class AeScrollView;
class BannerTex;

namespace Home {

class Gacha : public Qv::BaseScene {
 public:
  static constexpr const char* SCENE_NAME = "Gacha";
  static constexpr int PANEL_SLOTS = 3;

  enum class State {
    NONE = 0,
    START = 1,
    FADE_IN = 2,
    MAIN = 3,
    HEADER = 4,
    FADE_OUT = 5,
    WAIT_GACHA_CHECK = 6,
    WAIT_GACHA_RESULT = 7,
    AFTER_GACHA = 8,
    WAIT_POPUP = 9,
  };
  enum class GachaType { ONE = 0, ELEVEN = 1 };
  enum class Possible { OK = 0, SHORT_CURRENCY = 1, CANNOT = 2, BOX_FULL = 3 };

  using GachaData = Network::ApiGachaList::GachaResultData;
  using ButtonData = Network::ApiGachaList::GachaButtonResultData;

  struct Element {
    std::shared_ptr<Qv::AePlayer> Ae;
    GachaData Result;
    std::shared_ptr<BannerTex> Tex;
  };

  Platform::SceneObject* ScrollViewQvCoin = nullptr;
  AeScrollView* AeScrollViewQvCoin = nullptr;
  bool EndGachaPlay = true;
  Network::ApiGachaList::ResultData ResultData;
  std::vector<Network::Api::CommonCharaResultData> CharaResultDatas;

  static Gacha* Instance() { return instance_; }

  void Start() override;
  void OnDestroy() override;
  void UpdateMain() override;

  static const ButtonData* GetGachaButtonResultData(const GachaData& gacha, GachaType type);
  static Possible GetGachaPossible(const ButtonData* button);
  bool CheckPossibleAgain() const;
  void AfterGacha(const Network::Api::CommonReceiveResultData& receive, const GachaData& gacha,
                  const ButtonData& button);
  // The header's amounts after a draw.
  void UpdateHeader();

  // The listed gachas as shown: the first of each panel kind in reply order, at most PANEL_SLOTS.
  static std::vector<size_t> ShownGachas(const std::vector<GachaData>& gachas);
  // Hours of an advert wait as shown: (wait + 1800) / 3600, at least 1.
  static int WaitHours(int wait);
  // What the advert panel shows for its button: the "see the advert" sign, or the time left with its
  // hours; neither when the gacha has no button (there is no wait to read).
  struct AdLook {
    bool see_ads = false;
    bool time_left = false;
    std::string hours;
  };
  static AdLook AdPanelLook(const ButtonData* one);
  // The result popup's layout follows the characters that came back, not the button's count.
  static bool SingleResultLayout(size_t drawn) { return drawn == 1; }

  State GetState() const { return state_; }
  const std::vector<Element>& Elements() const { return elements_; }
  const std::shared_ptr<Popup::BaseWindow>& Window() const { return popup_window_; }
  const std::shared_ptr<Qv::AePlayer>& SelectAe() const { return ae_; }
  const std::shared_ptr<Qv::AePlayer>& PanelAe(Id::GACHA_TYPE type) const;

 private:
  void BuildLayout();
  void SetList(State next_state);
  void SetListSub(State next_state);
  void SetListGachaAfter(State next_state);
  void InitAe();
  void PushGachaButton(GachaType type);
  void OpenProbability();

  static inline Gacha* instance_ = nullptr;

  State state_ = State::NONE;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::shared_ptr<Qv::AePlayer> ae_premium_, ae_gold_, ae_ads_;
  std::vector<Element> elements_;
  GachaData gacha_result_data_;
  ButtonData button_data_;
  std::shared_ptr<Qv::Atlas> atlas_dialog_;
  std::shared_ptr<Qv::AePlayer> ae_gacha_check_;
  std::shared_ptr<Popup::BaseWindow> popup_window_;
  std::shared_ptr<Qv::Atlas> atlas_box_;
  std::shared_ptr<Qv::AePlayer> ae_box_;
  std::shared_ptr<Qv::AePlayer> ae_result_a_, ae_result_b_;
  std::shared_ptr<Qv::Atlas> atlas_chara_icon_;
  std::vector<std::shared_ptr<Qv::AePlayer>> ae_chara_icons_;
  std::map<Id::Atlas, std::shared_ptr<Qv::Atlas>> chara_atlas_dic_;
  bool gacha_check_window_result_ = false;
  bool tutorial_started_ = false;
  Qv::LifeToken life_;  // the server replies check it
};

// Registers the scene "Gacha" (with the other scenes at start).
void RegisterGachaScene();

}  // namespace Home

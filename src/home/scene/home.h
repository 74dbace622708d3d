#pragma once
// Home: the scene "Home", the hub the player comes back to after every run, gacha and stage select. It
// owns the detail panel and three pages of which one is shown at a time (main page, select page,
// combine page), creates the persistent header bar, the news ticker and the banner strip, loads the
// shared atlases and animations, makes three calls in a chain at its start, and then routes the taps
// of each frame to the header, the panel, the banners and the shown page, switches pages and leaves for
// "StageSelect", "Gacha" or a banner's scene.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ids/resource_id.h"
#include "framework/core/base_scene.h"
#include "framework/draw/draw_object.h"
#include "framework/util/life_token.h"
#include "net/endpoints/api_home.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
namespace Platform {
class SceneObject;
class ScrollView;
}  // namespace Platform
namespace Popup {
class BaseWindow;
}  // namespace Popup
class AeScrollView;
class ScrollViewVerticalListSelect;
class ScrollViewVerticalListCombine;

namespace Home {

class Detail;
class CharaDisp;
class CharaSelect;
class CharaCombine;
class Ticker;
class Banner;

class Home : public Qv::BaseScene {
 public:
  static constexpr const char* SCENE_NAME = "Home";
  static constexpr float FADE_TIME = 0.5f;

  enum class State : int32_t {
    NONE = 0,
    START = 1,
    FADE_IN = 2,
    MAIN = 3,
    HEADER = 4,
    CHARA_DETAIL = 5,
    CHARA_DISP = 6,
    CHARA_SELECT = 7,
    CHARA_COMBINE = 8,
    FADE_OUT = 9,
  };
  enum class HomeSubState : int32_t { NONE = 0, CHARA_DISP = 1, CHARA_SELECT = 2, CHARA_COMBINED = 3 };

  Home();
  ~Home() override;

  void Start() override;
  void UpdateMain() override;
  void OnDestroy() override;

  // --- objects of the scene layout ---
  Platform::SceneObject* ScrollViewQvCoin = nullptr;
  AeScrollView* AeScrollViewQvCoin = nullptr;
  ScrollViewVerticalListSelect* CharaIconListSelect = nullptr;
  ScrollViewVerticalListCombine* CharaIconListCombine = nullptr;
  AeScrollView* AeScrollViewBanner = nullptr;

  // --- shared with the pages, the panel, the ticker and the lists ---
  int32_t SelectCharaUid = 0;
  int32_t SelectCharaUidLongTap = 0;
  bool NoticeBadge = false;
  bool QuestBadge = false;
  std::shared_ptr<Qv::Atlas> Atlas;
  std::shared_ptr<Qv::Atlas> AtlasCharaIcon;
  std::shared_ptr<Qv::Atlas> AtlasDialog;
  std::map<Id::Atlas, std::shared_ptr<Qv::Atlas>> CharaAtlasDic;
  std::shared_ptr<Qv::AePlayer> AeCharaProfile;
  std::shared_ptr<Qv::AePlayer> AeCharaIcon;
  std::vector<std::string> TickerStr;
  int32_t Ranking = 0;
  HomeSubState SubState = HomeSubState::NONE;

  // The character atlas of an owned record (null when its character or atlas is unknown).
  std::shared_ptr<Qv::Atlas> CharaAtlasOf(int32_t chara_id) const;
  // Opens the profile window of an owned character over the home screen, with its character's atlas.
  std::shared_ptr<Popup::BaseWindow> OpenCharaProfile(int32_t uid) const;

  void OpenCharaDisp();
  void OpenCharaSelect();
  void OpenCharaCombine();
  void ChangeCharaSelect();
  void ChangeCharaCombine();
  void ChangeDetail(bool decisive_button_enable);
  void ToCharaSelect();
  void ToCharaCombine();
  void ToCharaDisp();
  void ChangeScene(const std::string& next_scene);
  void BannerFunc(const Network::ApiHomeLoad::BannerData& banner);
  void LoadCharaAtlas();
  // Makes both character lists inactive (popups over them) or active again as the shown page wants.
  void SetListsActive(bool select, bool combine);

  State GetState() const { return state_; }
  const std::string& NextScene() const { return next_scene_; }
  Detail* GetDetail() const { return detail_.get(); }
  CharaDisp* GetCharaDisp() const { return chara_disp_.get(); }
  CharaSelect* GetCharaSelect() const { return chara_select_.get(); }
  CharaCombine* GetCharaCombine() const { return chara_combine_.get(); }
  Banner* GetBanner() const { return banner_.get(); }

  // Scene names a banner may lead to.
  static bool BannerSceneAllowed(const std::string& name);

 private:
  void BuildLayout();
  void StartCalls();
  void StepStart();
  void StepMain();
  void HandOver();
  void Draw();

  State state_ = State::NONE;
  std::unique_ptr<Detail> detail_;
  std::unique_ptr<CharaDisp> chara_disp_;
  std::unique_ptr<CharaSelect> chara_select_;
  std::unique_ptr<CharaCombine> chara_combine_;
  std::unique_ptr<Ticker> ticker_;
  std::unique_ptr<Banner> banner_;
  std::string next_scene_;
  Qv::TexturePtr mask_tex_;
  bool ended_ = false;
  Qv::LifeToken life_;  // reply callbacks check it
};

// Registers the scene "Home" with the platform (called with the other scenes at start).
void RegisterHomeScene();

}  // namespace Home

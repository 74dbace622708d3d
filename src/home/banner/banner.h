#pragma once
// The strip of banner pictures on the home main page: one list entry per banner record from
// "home/load", each an Ae player of the banner file whose picture layer shows the banner and takes the
// tap. The home scene decides what a tapped banner does (TapBanner, one frame per tap).

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "net/endpoints/api_home.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
class AeScrollView;
class BannerTex;

namespace Home {

class Banner {
 public:
  using BannerData = Network::ApiHomeLoad::BannerData;
  enum class State { None = 0, Load = 1, Idle = 2 };

  struct Element {
    std::shared_ptr<Qv::AePlayer> Ae;
    BannerData Result;
    std::shared_ptr<BannerTex> tex_;
  };

  // `parent` is the home main page's player (its layer BannerScroll becomes the strip).
  void Load(std::shared_ptr<Qv::AePlayer> parent, std::shared_ptr<Qv::Atlas> atlas, std::vector<BannerData> banner_data,
            AeScrollView* ae_scroll_view);
  void Start();
  void Update();
  void Destroy();

  // The record tapped this frame, if any.
  std::optional<BannerData> TapBanner() const;
  // Whether the strip takes taps and drags (off while the page that carries it is hidden).
  void SetTouchEnabled(bool on);
  bool TouchEnabled() const { return touch_enabled_; }
  const std::vector<BannerData>& Banners() const { return banner_data_; }
  State GetState() const { return state_; }
  const std::vector<Element>& Elements() const { return elements_; }
  const std::vector<std::shared_ptr<BannerTex>>& Textures() const { return banner_tex_; }

 private:
  const BannerData* tap_banner_ = nullptr;
  std::vector<BannerData> banner_data_;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::vector<std::shared_ptr<BannerTex>> banner_tex_;
  AeScrollView* ae_scroll_view_ = nullptr;
  std::vector<Element> elements_;
  State state_ = State::None;
  bool touch_enabled_ = true;
  std::pair<bool, bool> axes_{true, false};  // the scroll view's axes while touch is off
};

}  // namespace Home

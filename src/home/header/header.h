#pragma once
// Header: the bar across the top of the home, gacha and stage-select screens (name, money, premium
// currency; the profile, help and options buttons). One header lives across those scenes: the first
// that needs it creates it, it survives the scene loads, and it is destroyed before the run and at a
// restart. It steps and draws from its own task at USER_SCENE_HEADER, before the scene's own step; a
// scene hands its taps to the header first and waits while a header popup or the help page is open.

#include <cstdint>
#include <memory>

#include "framework/core/task.h"
#include "platform/host/object.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv
namespace Popup {
class BaseWindow;
}
class AeScrollView;

class Header : public Platform::Component {
 public:
  static constexpr int32_t COIN_DISP_MAX = 999999999;
  static constexpr const char* OBJECT_NAME = "Header";

  enum class State : int32_t { NONE = 0, MAIN = 1, WAIT_POPUP_WINDOW = 2, WAIT_WEB_VIEW = 3 };

  static Header* Instance() { return instance_; }
  // Makes the one header (nothing when it exists).
  static void Create();

  void Start() override;
  void OnDestroy() override;

  // A scene's loads are done: the bar belongs to that scene's list view from now on, shows its texts
  // and plays.
  void Open(Platform::SceneObject* scroll_view_qv_coin, AeScrollView* ae_scroll_view_qv_coin);
  // Whether the header took a tap this frame (true: the scene waits for Done).
  bool Tap();
  bool Done() const { return done_; }
  // Rewrites the name, money and premium currency.
  void UpdateAeString();
  // Tears everything down and forgets the instance. Safe twice.
  void Destroy();

  State GetState() const { return state_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }

 private:
  void UpdateMain();

  static inline Header* instance_ = nullptr;
  bool done_ = true;
  Platform::SceneObject* game_object_ = nullptr;
  Qv::Task task_;
  State state_ = State::NONE;
  std::shared_ptr<Qv::Atlas> atlas_;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::shared_ptr<Popup::BaseWindow> popup_window_;
  Platform::SceneObject* scroll_view_qv_coin_ = nullptr;
  AeScrollView* ae_scroll_view_qv_coin_ = nullptr;
  std::shared_ptr<Qv::Atlas> atlas_username_;
  std::shared_ptr<Qv::AePlayer> ae_username_;
  std::shared_ptr<Qv::Atlas> atlas_title_;
  std::shared_ptr<Qv::AePlayer> ae_title_;
  std::shared_ptr<Qv::Atlas> atlas_option_;
  std::shared_ptr<Qv::AePlayer> ae_option_;
  std::shared_ptr<Qv::AePlayer> ae_bgm_button_;
  std::shared_ptr<Qv::AePlayer> ae_se_button_;
  std::shared_ptr<Qv::AePlayer> ae_voice_button_;
  bool destroyed_ = false;
};

// The amount as the bar shows it: capped at COIN_DISP_MAX (and at 0 below), with thousands separators.
std::string HeaderAmountText(int64_t amount);

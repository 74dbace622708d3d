#pragma once
// Title: the scene component of "Title". Shows the title animation with the app and resource versions
// and the player's transfer id, plays the title music and offers: start (the login flow, or the account
// set-up on a new phone), full download, support inquiry, cache clear (a restart that deletes the
// downloaded assets) and making a transfer password for the current account. After the login it goes
// to "Home".

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/base_scene.h"
#include "framework/util/life_token.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv

class Login;
class Inquery;
class UIInheritCreate;

class Title : public Qv::BaseScene {
 public:
  static constexpr const char* SCENE_NAME = "Title";
  static constexpr float FADE_TIME = 0.5f;

  enum class STEP : int32_t {
    NONE = 0,
    START = 1,
    LOAD = 2,
    FADE_IN = 3,
    MAIN = 4,
    INHERIT_CREATE = 5,
    LOGIN = 6,
    FADE_OUT = 7,
  };

  void Start() override;
  void UpdateMain() override;
  void OnDestroy() override;

  UIInheritCreate* UIInheritCreateInst();

  STEP Step() const { return step_; }
  const std::string& NextScene() const { return next_scene_; }
  const std::shared_ptr<Qv::AePlayer>& TitleAe() const { return title_ae_; }
  Login* GetLogin() const { return login_; }
  Inquery* GetInquery() const { return inquey_; }

 private:
  void StepLoad();
  void StepMain();
  void StepInheritCreate();
  void ChangePassword();
  void Leave(const char* scene);
  void ShowTouchScreen(bool show);
  void SetUserIdText(const std::string& qv_id);
  void Draw();

  STEP step_ = STEP::NONE;
  std::shared_ptr<Qv::Atlas> title_atlas_;
  std::shared_ptr<Qv::AePlayer> title_ae_;
  std::string next_scene_;
  Login* login_ = nullptr;
  Inquery* inquey_ = nullptr;  // (sic) the field's name in the rest of the game
  UIInheritCreate* ui_inherit_create_ = nullptr;
  Qv::LifeToken life_;  // the server replies check it
};

// Registers the scene "Title" with the platform (called with the other scenes at start).
void RegisterTitleScene();

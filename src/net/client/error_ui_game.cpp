/*
 * Carries out a request's error handling on the game's popups, music, fade, loaders and scene
 * manager. Each popup is wrapped in a handle that the request polls for Done and, with two
 * buttons, for Result.
 */
#include <memory>
#include <string>
#include <string_view>

#include "data/sound/bgm_player.h"
#include "data/loader/loader_system.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_window.h"
#include "data/settings/user_text.h"
#include "framework/draw/fade.h"
#include "framework/core/scene_manager.h"
#include "net/client/error_ui.h"
#include "net/client/server_text.h"

namespace Network {
namespace {

// A null popup counts as closed, so the request polling it moves on instead of waiting for ever.
// Result is fixed at false because one button offers no choice.
class OneWindowHandle : public ErrorUi::Window {
 public:
  explicit OneWindowHandle(std::shared_ptr<Popup::ErrorWindow> win) : win_(std::move(win)) {}
  bool Done() const override { return !win_ || win_->Done(); }
  bool Result() const override { return false; }

 private:
  std::shared_ptr<Popup::ErrorWindow> win_;
};

class TwoWindowHandle : public ErrorUi::Window {
 public:
  explicit TwoWindowHandle(std::shared_ptr<Popup::ErrorTwoWindow> win) : win_(std::move(win)) {}
  bool Done() const override { return !win_ || win_->Done(); }
  // With a null popup Done is true and this is false, which the request takes as resend, not as
  // giving up.
  bool Result() const override { return win_ && win_->Result(); }

 private:
  std::shared_ptr<Popup::ErrorTwoWindow> win_;
};

class GameErrorUi : public ErrorUi {
 public:
  std::shared_ptr<Window> OpenErrorWindow(Text text) override {
    std::string body;
    // OK is the button for every text but NORMAL_ERROR, which sets its own.
    std::string button = UserText::OK();
    switch (text) {
      case Text::NORMAL_ERROR:
        body = UserText::WEB_NORMAL_ERROR_TEXT();
        button = UserText::WEB_NORMAL_ERROR_BTN();
        break;
      case Text::MAINTENANCE:
        body = UserText::START_UP_MAINTENANCE();
        break;
      case Text::RESTART:
        body = UserText::WEB_RESTART_TEXT();
        break;
      case Text::RETRY_ERROR:
        body = UserText::WEB_RETRY_ERROR_TEXT();
        break;
      case Text::USER_ERROR:
        body = UserText::WEB_USER_ERROR_TEXT();
        break;
    }
    return std::make_shared<OneWindowHandle>(
        Popup::System::Open<Popup::ErrorWindow>(std::move(body), std::move(button)));
  }

  std::shared_ptr<Window> OpenApiErrorWindow(std::string_view server_text) override {
    // Only the server's part goes through ServerText::Plain; the built-in text in front of it is
    // used as it is.
    std::string body = UserText::WEB_API_ERROR_TEXT() + ServerText::Plain(server_text);
    return std::make_shared<TwoWindowHandle>(Popup::System::Open<Popup::ErrorTwoWindow>(
        std::move(body), UserText::WEB_API_ERROR_BTN1(), UserText::WEB_API_ERROR_BTN2()));
  }

  void StopMusic(float seconds) override { BgmPlayer::Stop(seconds); }
  void FadeOut(float seconds) override { Qv::Fade::Out(seconds); }
  // Either condition holds the restart back: after a fade of 0.5 seconds has ended, a loader still
  // at work keeps this true.
  bool Busy() const override { return Qv::Fade::Check() || Loader::System::Loading(); }
  void LoadScene(std::string_view name) override { Qv::SceneManager::LoadScene(name); }
};

}  // namespace

// The object has no fields of its own; its calls go to the game's shared systems, so a second
// instance would act on the same popups and fade.
std::unique_ptr<ErrorUi> ErrorUi::MakeGame() {
  return std::make_unique<GameErrorUi>();
}

}  // namespace Network

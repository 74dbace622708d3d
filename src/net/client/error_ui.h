#pragma once
// What a request needs from the screen when something goes wrong: the error windows with the built-in
// texts, the music, the fade, the loaders and the scene load of a restart. Network::System uses the game's
// own (error_ui_game.cpp) unless one is set, so the request's state machine can be driven without a screen.

#include <memory>
#include <string_view>

namespace Network {

class ErrorUi {
 public:
  // An open window; polled once per frame.
  class Window {
   public:
    virtual ~Window() = default;
    virtual bool Done() const = 0;
    // For the two-button window: true for the right button (give up).
    virtual bool Result() const = 0;
  };

  // The one-button windows' texts.
  enum class Text {
    NORMAL_ERROR,  // WEB_NORMAL_ERROR_TEXT with WEB_NORMAL_ERROR_BTN: a transport failure, resend after it
    MAINTENANCE,   // START_UP_MAINTENANCE with OK
    RESTART,       // WEB_RESTART_TEXT with OK
    RETRY_ERROR,   // WEB_RETRY_ERROR_TEXT with OK
    USER_ERROR,    // WEB_USER_ERROR_TEXT with OK
  };

  virtual ~ErrorUi() = default;
  virtual std::shared_ptr<Window> OpenErrorWindow(Text text) = 0;
  // WEB_API_ERROR_TEXT followed by the server's text (shown as plain text), buttons WEB_API_ERROR_BTN1
  // (resend, left) and WEB_API_ERROR_BTN2 (give up, right).
  virtual std::shared_ptr<Window> OpenApiErrorWindow(std::string_view server_text) = 0;
  virtual void StopMusic(float fade_seconds) = 0;
  virtual void FadeOut(float seconds) = 0;
  // A fade runs or a loader request is queued: the restart waits.
  virtual bool Busy() const = 0;
  virtual void LoadScene(std::string_view name) = 0;

  // The game's own, over the popups, built-in texts, music player, fade, loaders and scene manager.
  static std::unique_ptr<ErrorUi> MakeGame();
};

}  // namespace Network

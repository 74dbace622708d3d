#pragma once
// The system windows: a message with one button (OneWindow, OkWindow, ErrorWindow) or two
// (TwoWindow, YesNoWindow). Their look is two package animations over one package atlas, so they work
// from the first frame of the start-up, before any asset pack or master data exists.
//
// Layers of "PkgAe/SysWindow_02" (one button): 0-4 frame parts, 5 ButtonOk, 6 TextOk, 7 MainText.
// Layers of "PkgAe/SysWindow_01" (two buttons): 0-4 frame parts, 5 ButtonNo, 6 ButtonYes, 7 TextNo,
// 8 TextYes, 9 MainText.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/ids/ae_id.h"
#include "data/ui/popup_system.h"

namespace Qv {
class AePlayer;
class Atlas;
}  // namespace Qv

namespace Popup {

class OneWindow : public BaseWindow {
 public:
  enum class State { START = 0, CREATE = 1, CREATE2 = 2, MAIN = 3, END = 4 };

  // Layer indices of the one-button animation.
  static constexpr int LAYER_BUTTON_OK = AeId::SysWindow_02::ButtonOk;
  static constexpr int LAYER_TEXT_OK = AeId::SysWindow_02::TextOk;
  static constexpr int LAYER_MAIN_TEXT = AeId::SysWindow_02::MainText;
  static constexpr int ONE_LAYER_COUNT = LAYER_MAIN_TEXT + 1;

  OneWindow(Token t, std::string text, std::string button);

  // Shared resources (the popup system calls these).
  static void Init();
  static void OnDestroy();
  static const std::shared_ptr<Qv::Atlas>& SharedAtlas() { return atlas_; }

  void Update() override;

  State GetState() const { return state_; }
  const std::shared_ptr<Qv::AePlayer>& Ae() const { return ae_; }
  const std::string& Text() const { return text_; }
  const std::string& Button() const { return button_; }

 protected:
  // One step over the given animation bytes; the derived windows supply their own set-up and taps.
  void Step(const std::vector<uint8_t>& bytes, int min_layers);
  // CREATE: the animation is ready and playing.
  virtual void WriteTexts();
  // MAIN: whether the window finished this step.
  virtual bool CheckButtons();
  void Finish();

  static inline std::vector<uint8_t> bytes_one_;  // "PkgAe/SysWindow_02"
  static inline std::vector<uint8_t> bytes_two_;  // "PkgAe/SysWindow_01"
  static inline std::shared_ptr<Qv::Atlas> atlas_;

  State state_ = State::START;
  std::shared_ptr<Qv::AePlayer> ae_;
  std::string text_;
  std::string button_;
};

class OkWindow : public OneWindow {
 public:
  OkWindow(Token t, std::string text);
};

// Answerable even while the popup system keeps touch from the head window.
class ErrorWindow : public OneWindow {
 public:
  ErrorWindow(Token t, std::string text, std::string button);

 protected:
  bool CheckButtons() override;
};

class TwoWindow : public OneWindow {
 public:
  static constexpr int LAYER_BUTTON_NO = AeId::SysWindow_01::ButtonNo;
  static constexpr int LAYER_BUTTON_YES = AeId::SysWindow_01::ButtonYes;
  static constexpr int LAYER_TEXT_NO = AeId::SysWindow_01::TextNo;
  static constexpr int LAYER_TEXT_YES = AeId::SysWindow_01::TextYes;
  static constexpr int LAYER_MAIN_TEXT_TWO = AeId::SysWindow_01::MainText;
  static constexpr int TWO_LAYER_COUNT = LAYER_MAIN_TEXT_TWO + 1;

  TwoWindow(Token t, std::string text, std::string button1, std::string button2);

  void Update() override;
  // True when the right button was chosen.
  bool Result() const { return result_; }
  const std::string& Button2() const { return button2_; }

 protected:
  void WriteTexts() override;
  bool CheckButtons() override;

  std::string button2_;
  bool result_ = false;
};

// The two-button window of the server client's API errors: like ErrorWindow, answerable while the popup
// system keeps touch from the head window (a tutorial touch wait), or the request queue would stall.
class ErrorTwoWindow : public TwoWindow {
 public:
  ErrorTwoWindow(Token t, std::string text, std::string button1, std::string button2);

 protected:
  bool CheckButtons() override;
};

class YesNoWindow : public TwoWindow {
 public:
  // Left "no", right "yes" with the built-in labels.
  YesNoWindow(Token t, std::string text);
  YesNoWindow(Token t, std::string text, std::string no, std::string yes);
};

}  // namespace Popup

#pragma once
// The panels of the account screens, all laid out by Ae files on the title atlas: the choice between a
// new game and a transfer (UISelectCreateMenu), the user name (UIUserCreate), the transfer id and
// password (UIInherit) and a new transfer password typed twice (UIInheritCreate, opened by the title).
// Each panel's flags are cleared at the start of every update, before it looks at taps; the owner reads
// them after UpdateMain.

#include <string>
#include <string_view>

#include "data/master/id_master.h"
#include "data/ids/resource_id.h"
#include "data/ui/ui_base.h"

namespace LoginText {
// The master UI text of `id`, or "" before master data exists.
std::string Get(Id::SYSTEM_TEXT id);
// The text with "{0}" and "{1}" replaced by the arguments.
std::string Format(std::string_view format, std::string_view a0, std::string_view a1 = {});
// One '*' per character (UTF-8 code point), so a password never shows on screen.
std::string Mask(std::string_view text);
}  // namespace LoginText

// Common part: loading the panel's Ae file on the title atlas once, and the decision and cancel sounds.
class LoginPanelBase : public UIBaseInOut {
 public:
  void Load() override;
  void Disp() override;
  // Hidden panels are not drawn (the transfer panel under its empty-field popup).
  bool Hidden = false;

 protected:
  virtual Id::Ae AeFile() const = 0;
  void SetText(int layer, const std::string& text);
  std::string GetText(int layer) const;
  static void Decision();
  static void Cancel();
};

class UISelectCreateMenu : public LoginPanelBase {
 public:
  void Init() override;
  void PreUpdate() override;
  void UpdateUI() override;

  bool TapNew = false;
  bool TapInherit = false;

 protected:
  Id::Ae AeFile() const override { return Id::Ae::UserSetting; }
};

// A panel with text fields edited through the shared text entry.
class LoginFieldPanel : public LoginPanelBase {
 public:
  enum class State { Idle = 0, InputText = 1 };

  void PreUpdate() override;
  void DispIn() override;
  State GetInputState() const { return state_; }

  bool TapDecide = false;
  bool TapBack = false;

 protected:
  // Opens the shared entry (nothing happens without one); state InputText.
  void OpenEntry(const std::string& text, int max_length, bool ascii, bool secure);
  // InputText: polls the entry; on done hands the text to Accepted, on error or cancel returns to Idle.
  void PollEntry();
  virtual void Accepted(const std::string& text) = 0;
  virtual void ClearFields() = 0;

  State state_ = State::Idle;
};

class UIUserCreate : public LoginFieldPanel {
 public:
  void Init() override;
  void UpdateUI() override;

  // The name lives in its text layer.
  std::string UsernameStr() const;
  void SetUsernameStr(const std::string& name);

 protected:
  Id::Ae AeFile() const override { return Id::Ae::SignUp; }
  void Accepted(const std::string& text) override { SetUsernameStr(text); }
  void ClearFields() override { SetUsernameStr(""); }
};

class UIInherit : public LoginFieldPanel {
 public:
  enum class Input { Id = 0, Pass = 1 };

  void Init() override;
  void UpdateUI() override;

  // The id lives in its text layer; the password in the panel (its layer shows it masked).
  std::string InheritIdStr() const;
  void SetInheritIdStr(const std::string& id);
  std::string InheritPassStr() const;
  void SetInheritPassStr(const std::string& pass);

 protected:
  Id::Ae AeFile() const override { return Id::Ae::TakeOver; }
  void Accepted(const std::string& text) override;
  void ClearFields() override;

  Input input_ = Input::Id;
  std::string pass_;
};

class UIInheritCreate : public LoginFieldPanel {
 public:
  enum class Input { Pass1 = 0, Pass2 = 1 };

  void Init() override;
  void UpdateUI() override;

  std::string InheritPass1Str() const;
  void SetInheritPass1Str(const std::string& pass);
  std::string InheritPass2Str() const;
  void SetInheritPass2Str(const std::string& pass);
  // Both passwords equal; false while the panel is not ready.
  bool CheckPassOverlap() const;

 protected:
  Id::Ae AeFile() const override { return Id::Ae::Output; }
  void Accepted(const std::string& text) override;
  void ClearFields() override;

  Input input_ = Input::Pass1;
  std::string pass1_;
  std::string pass2_;
};

/*
 * Implements the panels of the account flow, each an animation whose layers serve as buttons,
 * labels and text fields. Load requests the files, Init fills in the labels, and UpdateUI turns
 * taps into flags that the owner reads after stepping the panel. The panels with fields switch
 * between Idle and InputText: a tap on a field opens the shared text entry, PollEntry waits for
 * its outcome, and Accepted puts the text into the field chosen. Passwords are kept in members
 * while their layers show only asterisks.
 */
#include "app/title/login_panels.h"

#include "data/settings/config.h"
#include "data/ids/ae_id.h"
#include "data/loader/loader_ae_player.h"
#include "data/loader/loader_atlas.h"
#include "data/master/master_data.h"
#include "data/master/master_text_system.h"
#include "data/ui/popup_wrapper.h"
#include "data/sound/se_player.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/input/input_text.h"
#include "framework/util/text_format.h"

// ---------------------------------------------------------------------------------------------------
// Texts

namespace LoginText {

std::string Get(Id::SYSTEM_TEXT id) {
  const MasterTextSystem* texts = MasterData::TextSystem();
  return texts != nullptr ? std::string(texts->Item(id)) : std::string();
}

std::string Format(std::string_view format, std::string_view a0, std::string_view a1) {
  return QvUtil::FormatText(format, {a0, a1});
}

// Gives one asterisk per character, not per byte: UTF-8 continuation bytes, which have the form
// 10xxxxxx, are skipped. "aé" is the bytes 61 C3 A9, of which A9 is skipped, so the result is
// "**".
std::string Mask(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) out.push_back('*');
  }
  return out;
}

}  // namespace LoginText

// ---------------------------------------------------------------------------------------------------
// LoginPanelBase

void LoginPanelBase::Load() {
  // Asked once: a panel preloaded by its owner and then opened does not read its files twice.
  if (Ae) return;
  // The atlas has to be requested first because the animation's request takes it.
  Atlas = Loader::Atlas::LoadAsync(Id::Atlas::Title);
  Ae = Loader::AePlayer::LoadAsync(AeFile(), Atlas, false);
}

// Hidden suppresses drawing only; the layers and the texts in them stay as they are.
void LoginPanelBase::Disp() {
  if (!Hidden) UIBaseInOut::Disp();
}

// Text set before the panel is ready is dropped, not kept for later, and so is text for a layer
// outside 0 to Length() - 1.
void LoginPanelBase::SetText(int layer, const std::string& text) {
  if (!Ready() || layer < 0 || layer >= Ae->Length()) return;
  Ae->Item(layer)->SetString(text);
}

// Reads the text back from the layer, which makes the layer the storage for the user name and the
// transfer id. The result is empty in the cases where SetText does nothing.
std::string LoginPanelBase::GetText(int layer) const {
  if (!Ready() || layer < 0 || layer >= Ae->Length()) return {};
  return Ae->Item(layer)->String();
}

void LoginPanelBase::Decision() {
  SePlayer::Play(Id::Se::se001_decision, 1, 1.0f, false);
}

void LoginPanelBase::Cancel() {
  SePlayer::Play(Id::Se::se002_cancel, 1, 1.0f, false);
}

namespace {

// A panel whose files have not been requested, or a layer index past the end, counts as not
// tapped.
bool Tapped(const std::shared_ptr<Qv::AePlayer>& ae, int layer) {
  return ae && layer < ae->Length() && ae->Item(layer)->Tap();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// UISelectCreateMenu

void UISelectCreateMenu::Init() {
  using L = AeId::UserSetting;
  SetText(L::TakeOverText, LoginText::Get(Id::SYSTEM_TEXT::USER_CREATE_SELECT_INHERIT));
  SetText(L::SignUpText, LoginText::Get(Id::SYSTEM_TEXT::USER_CREATE_SELECT_SIGNUP));
  SetText(L::GuideText, LoginText::Get(Id::SYSTEM_TEXT::USER_CREATE_NEWGAME));
}

// UpdateUI only raises these flags, so without this reset one tap would go on being reported on
// later steps.
void UISelectCreateMenu::PreUpdate() {
  TapNew = false;
  TapInherit = false;
}

void UISelectCreateMenu::UpdateUI() {
  using L = AeId::UserSetting;
  // Sign-up is tested first, so when both buttons report a tap in the same step only TapNew is
  // raised.
  if (Tapped(Ae, L::SignUpButton)) {
    Decision();
    TapNew = true;
  } else if (Tapped(Ae, L::TakeOverButton)) {
    Decision();
    TapInherit = true;
  }
}

// ---------------------------------------------------------------------------------------------------
// LoginFieldPanel

void LoginFieldPanel::PreUpdate() {
  TapDecide = false;
  TapBack = false;
}

// Each showing starts with empty fields and no entry in progress. A player who comes back from a
// confirmation therefore types the values again.
void LoginFieldPanel::DispIn() {
  UIBaseInOut::DispIn();
  // The text entry is one instance shared by the panels, so it is reset here along with the
  // panel's own fields.
  if (QvUtil::InputText::Instance != nullptr) QvUtil::InputText::Instance->Clear();
  ClearFields();
  state_ = State::Idle;
}

// Without an entry instance the state stays as it was and the tap has no effect. Otherwise
// InputText makes UpdateUI poll the entry and ignore the buttons until it ends.
void LoginFieldPanel::OpenEntry(const std::string& text, int max_length, bool ascii, bool secure) {
  QvUtil::InputText* entry = QvUtil::InputText::Instance;
  if (entry == nullptr) return;
  entry->Open(text, max_length,
              ascii ? Platform::KeyboardType::ASCII_CAPABLE : Platform::KeyboardType::DEFAULT,
              QvUtil::InputText::NONE, true, false, secure, false, {});
  state_ = State::InputText;
}

// Called on each step while an entry is open; as long as it is neither done, failed nor cancelled,
// the state stays InputText.
void LoginFieldPanel::PollEntry() {
  QvUtil::InputText* entry = QvUtil::InputText::Instance;
  if (entry == nullptr) {
    // With the entry instance gone no result can come, so the panel returns to Idle instead of
    // waiting forever.
    state_ = State::Idle;
    return;
  }
  if (entry->IsDone()) {
    Accepted(entry->Text);
    // Accepted runs only for a finished entry. An error or a cancel just returns to Idle, and the
    // field keeps its former text.
    state_ = State::Idle;
  } else if (entry->IsError || entry->IsCancel) {
    state_ = State::Idle;
  }
}

// ---------------------------------------------------------------------------------------------------
// UIUserCreate

void UIUserCreate::Init() {
  using L = AeId::SignUp;
  SetText(L::NoText, LoginText::Get(Id::SYSTEM_TEXT::COMMON_BACK));
  SetText(L::YesText, LoginText::Get(Id::SYSTEM_TEXT::COMMON_CONFIRM));
  SetText(L::UserNameTextLabel, LoginText::Get(Id::SYSTEM_TEXT::USER_CREATE_USERNAME_LABEL));
}

std::string UIUserCreate::UsernameStr() const {
  return GetText(AeId::SignUp::UserNameText);
}

void UIUserCreate::SetUsernameStr(const std::string& name) {
  SetText(AeId::SignUp::UserNameText, name);
}

void UIUserCreate::UpdateUI() {
  using L = AeId::SignUp;
  if (state_ == State::InputText) {
    PollEntry();
    return;
  }
  if (Tapped(Ae, L::YesButton)) {
    Decision();
    // An empty name is answered with a popup and TapDecide stays false, so the owner does not
    // close the panel.
    if (UsernameStr().empty())
      PopupWrapper::OkWindow(LoginText::Get(Id::SYSTEM_TEXT::USER_CREATE_INPUT_EMPTY), nullptr);
    else
      TapDecide = true;
  } else if (Tapped(Ae, L::NoButton)) {
    Cancel();
    TapBack = true;
  } else if (Tapped(Ae, L::UserName)) {
    // The entry starts from the current name and uses the default keyboard, since a name is not
    // limited to ASCII.
    OpenEntry(UsernameStr(), Config::USERNAME_LENGTH(), false, false);
  }
}

// ---------------------------------------------------------------------------------------------------
// UIInherit

void UIInherit::Init() {
  using L = AeId::TakeOver;
  SetText(L::NoText, LoginText::Get(Id::SYSTEM_TEXT::COMMON_BACK));
  SetText(L::YesText, LoginText::Get(Id::SYSTEM_TEXT::COMMON_CONFIRM));
  SetText(L::PasswordTextLabel, LoginText::Get(Id::SYSTEM_TEXT::USER_CREATE_INHERIT_PASS));
  SetText(L::UserIdTextLabel, LoginText::Get(Id::SYSTEM_TEXT::USER_CREATE_INHERIT_ID));
}

std::string UIInherit::InheritIdStr() const {
  return GetText(AeId::TakeOver::UserIdText);
}

void UIInherit::SetInheritIdStr(const std::string& id) {
  SetText(AeId::TakeOver::UserIdText, id);
}

// Returns the real password from the member; the layer holds only its mask and cannot be read back
// for a request.
std::string UIInherit::InheritPassStr() const {
  return Ready() ? pass_ : std::string();
}

// The member and the layer change together or, before the panel is ready, not at all. For "ab12"
// the member holds "ab12" and the layer shows "****".
void UIInherit::SetInheritPassStr(const std::string& pass) {
  if (!Ready()) return;
  pass_ = pass;
  SetText(AeId::TakeOver::PasswordText, LoginText::Mask(pass_));
}

// The entry does not say which field it was for; input_, set by the tap that opened it, decides.
void UIInherit::Accepted(const std::string& text) {
  if (input_ == Input::Id)
    SetInheritIdStr(text);
  else
    SetInheritPassStr(text);
}

void UIInherit::ClearFields() {
  SetInheritIdStr("");
  SetInheritPassStr("");
}

void UIInherit::UpdateUI() {
  using L = AeId::TakeOver;
  if (state_ == State::InputText) {
    PollEntry();
    return;
  }
  if (Tapped(Ae, L::YesButton)) {
    Decision();
    if (InheritIdStr().empty() || InheritPassStr().empty()) {
      // The panel is not drawn while the popup is up, and the popup's callback shows it again. The
      // typed id and password are kept.
      Hidden = true;
      PopupWrapper::OkWindow(LoginText::Get(Id::SYSTEM_TEXT::USER_CREATE_INPUT_EMPTY),
                             [this] { Hidden = false; });
    } else {
      TapDecide = true;
    }
  } else if (Tapped(Ae, L::NoButton)) {
    Cancel();
    TapBack = true;
  } else if (Tapped(Ae, L::UserId)) {
    input_ = Input::Id;
    OpenEntry(InheritIdStr(), Config::INHERIT_ID_LENGTH, true, false);
  } else if (Tapped(Ae, L::Password)) {
    input_ = Input::Pass;
    // The last argument makes the password entry secure, while the id above is typed in the open.
    // The entry starts from the real password, not from the asterisks.
    OpenEntry(InheritPassStr(), Config::INHERIT_PASS_LENGTH, true, true);
  }
}

// ---------------------------------------------------------------------------------------------------
// UIInheritCreate

void UIInheritCreate::Init() {
  using L = AeId::Output;
  SetText(L::NoText, LoginText::Get(Id::SYSTEM_TEXT::COMMON_BACK));
  SetText(L::YesText, LoginText::Get(Id::SYSTEM_TEXT::COMMON_CONFIRM));
  SetText(L::Password2TextLabel, LoginText::Get(Id::SYSTEM_TEXT::INHERIT_CREATE_PASS2));
  SetText(L::Password1TextLabel, LoginText::Get(Id::SYSTEM_TEXT::INHERIT_CREATE_PASS1));
}

std::string UIInheritCreate::InheritPass1Str() const {
  return Ready() ? pass1_ : std::string();
}

void UIInheritCreate::SetInheritPass1Str(const std::string& pass) {
  if (!Ready()) return;
  pass1_ = pass;
  SetText(AeId::Output::Password1Text, LoginText::Mask(pass1_));
}

std::string UIInheritCreate::InheritPass2Str() const {
  return Ready() ? pass2_ : std::string();
}

void UIInheritCreate::SetInheritPass2Str(const std::string& pass) {
  if (!Ready()) return;
  pass2_ = pass;
  SetText(AeId::Output::Password2Text, LoginText::Mask(pass2_));
}

// Two empty passwords also count as equal, so an empty one has to be ruled out by the caller.
bool UIInheritCreate::CheckPassOverlap() const {
  return Ready() && pass1_ == pass2_;
}

void UIInheritCreate::Accepted(const std::string& text) {
  if (input_ == Input::Pass1)
    SetInheritPass1Str(text);
  else
    SetInheritPass2Str(text);
}

void UIInheritCreate::ClearFields() {
  SetInheritPass1Str("");
  SetInheritPass2Str("");
}

void UIInheritCreate::UpdateUI() {
  using L = AeId::Output;
  if (state_ == State::InputText) {
    PollEntry();
    return;
  }
  if (Tapped(Ae, L::YesButton)) {
    Decision();
    // Testing the first password for emptiness is enough: if only the second is empty, the
    // comparison fails and the mismatch popup appears. "abc" with "abc" raises TapDecide, "abc"
    // with "" does not.
    if (InheritPass1Str().empty())
      PopupWrapper::OkWindow(LoginText::Get(Id::SYSTEM_TEXT::USER_CREATE_INPUT_EMPTY), nullptr);
    else if (CheckPassOverlap())
      TapDecide = true;
    else
      PopupWrapper::OkWindow(LoginText::Get(Id::SYSTEM_TEXT::INHERIT_CREATE_ID_CHECK_ERROR), nullptr);
  } else if (Tapped(Ae, L::NoButton)) {
    Cancel();
    TapBack = true;
  } else if (Tapped(Ae, L::Password1)) {
    input_ = Input::Pass1;
    OpenEntry(InheritPass1Str(), Config::INHERIT_PASS_LENGTH, true, true);
  } else if (Tapped(Ae, L::Password2)) {
    // Set together with opening the entry so that Accepted, which runs on a later step, stores the
    // text as the second password.
    input_ = Input::Pass2;
    OpenEntry(InheritPass2Str(), Config::INHERIT_PASS_LENGTH, true, true);
  }
}

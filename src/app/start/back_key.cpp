#include "app/start/back_key.h"

#include "data/settings/user_text.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/device/system_bars.h"

namespace Util {

void AndroidSupport::Update() {
  BarUpdate();
  BackKeyUpdate();
}

void AndroidSupport::ApplyBars(BAR_TYPE type) {
  using Mode = Platform::SystemBars::Mode;
  switch (type) {
    case BAR_TYPE::FULL:
      Platform::SystemBars::Set(Mode::TRANSLUCENT, Mode::TRANSLUCENT);
      break;
    case BAR_TYPE::UPONLY:
      Platform::SystemBars::Set(Mode::TRANSLUCENT, Mode::HIDDEN);
      break;
    case BAR_TYPE::DOWNONLY:
      Platform::SystemBars::Set(Mode::HIDDEN, Mode::TRANSLUCENT);
      break;
    case BAR_TYPE::NONE:
      Platform::SystemBars::Set(Mode::HIDDEN, Mode::HIDDEN);
      break;
    case BAR_TYPE::MAX:
      break;
  }
}

void AndroidSupport::BarUpdate() {
  switch (bar_state_) {
    case BAR_STATE::NONE:
      bar_state_ = BAR_STATE::IDLE;
      break;
    case BAR_STATE::IDLE:
      if (BarType != bar_type_) bar_state_ = BAR_STATE::SET;
      break;
    case BAR_STATE::SET:
      ApplyBars(BarType);
      bar_state_ = BAR_STATE::WAIT;
      break;
    case BAR_STATE::WAIT:
      Platform::SystemBars::SetFullScreen();
      bar_type_ = BarType;
      bar_state_ = BAR_STATE::IDLE;
      break;
  }
}

void AndroidSupport::BackKeyUpdate() {
  if (!Platform::Input::BackKeyDown()) return;
  Platform::NativeDialog::SetLabels(UserText::QUIT_YES(), UserText::QUIT_NO(), UserText::QUIT_CLOSE());
  Platform::NativeDialog::ShowSelectDialog(UserText::QUIT_TEXT(), [](bool go_on) {
    if (!go_on) Platform::Host::RequestQuit();
  });
}

void AndroidSupport::ResetForTest() {
  BarType = BAR_TYPE::NONE;
  bar_type_ = BAR_TYPE::MAX;
  bar_state_ = BAR_STATE::NONE;
}

}  // namespace Util

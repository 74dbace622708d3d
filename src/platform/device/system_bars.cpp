/*
 * Keeps the state of the bars and the dialog in static members; only a full-screen request goes on
 * to the host. A dialog lasts from ShowSelectDialog to Answer, which hands the result to its
 * callback.
 */
#include "platform/device/system_bars.h"

#include <utility>

#include "platform/host/host.h"

namespace Platform {

void SystemBars::Set(Mode status_bar, Mode navigation_bar) {
  if (status_bar != Mode::UNCHANGED) status_ = status_bar;
  if (navigation_bar != Mode::UNCHANGED) navigation_ = navigation_bar;
  ++set_count_;
}

void SystemBars::SetFullScreen() {
  ++full_screen_count_;
  Host::SetFullScreen(true);
}

void SystemBars::ResetForTest() {
  status_ = Mode::UNCHANGED;
  navigation_ = Mode::UNCHANGED;
  set_count_ = 0;
  full_screen_count_ = 0;
}

void NativeDialog::SetLabels(std::string decide, std::string cancel, std::string close) {
  decide_ = std::move(decide);
  cancel_ = std::move(cancel);
  close_ = std::move(close);
}

void NativeDialog::ShowSelectDialog(std::string message, Callback callback) {
  // The old dialog is answered before its callback is overwritten, so its caller still hears back.
  if (open_) Answer(true);
  ++show_count_;
  message_ = std::move(message);
  callback_ = std::move(callback);
  open_ = true;
}

void NativeDialog::Answer(bool result) {
  if (!open_) return;
  open_ = false;
  // Closed and moved out before the call, so the callback may open another dialog.
  Callback cb = std::move(callback_);
  callback_ = nullptr;
  if (cb) cb(result);
}

void NativeDialog::ResetForTest() {
  open_ = false;
  message_.clear();
  decide_.clear();
  cancel_.clear();
  close_.clear();
  show_count_ = 0;
  callback_ = nullptr;
}

}  // namespace Platform

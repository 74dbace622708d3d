#include "app/start/error_message.h"

#include "data/asset/asset_error.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_window.h"
#include "data/settings/user_text.h"
#include "framework/core/task.h"

namespace {
bool Queued(const Popup::BaseWindow* win) {
  for (const Popup::BaseWindow* w = Popup::System::Head().get(); w != nullptr; w = w->Next.get()) {
    if (w == win) return true;
  }
  return false;
}
}  // namespace

std::unique_ptr<Qv::Task> ErrorMessage::task_;

void ErrorMessage::Init() {
  if (task_) return;
  task_ = std::make_unique<Qv::Task>([] { Update(); }, Qv::QV_SCENE_MAIN);
}

void ErrorMessage::OnDestroy() {
  if (task_) task_->Clear();
  task_.reset();
  win_.reset();
}

void ErrorMessage::Update() {
  if (!Asset::Error::Active()) return;
  if (win_) {
    if (win_->Done()) {
      win_.reset();
      Asset::Error::Retry();
      return;
    }
    if (Queued(win_.get())) return;
    // Emptied out of the queue unanswered (a restart): the error still stands, so ask again.
    win_.reset();
  }
  // The built-in communication text, or the storage text when the device could not keep what came in
  // (a retry helps once the player has made room, never by moving closer to a signal); the latch's own
  // text is for the log only.
  const bool storage = Asset::Error::What() == Asset::Error::Kind::STORAGE;
  win_ = Popup::System::Open<Popup::ErrorWindow>(
      storage ? std::string(STORAGE_ERROR_TEXT) : UserText::WEB_NORMAL_ERROR_TEXT(),
      UserText::WEB_NORMAL_ERROR_BTN());
}

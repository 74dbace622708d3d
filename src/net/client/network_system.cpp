/*
 * Runs server requests one at a time. SetApi makes a request current or queues it, the task steps
 * the current one through Update, and EndApi promotes the head of the queue. SetApi, EndApi and
 * ClearApi change api_ and active_ together, which keeps Update from stepping an empty slot. The
 * same task advances the indicator.
 */
#include "net/client/network_system.h"

#include <utility>

#include "framework/core/task.h"
#include "net/client/api.h"
#include "net/client/connection_icon_view.h"
#include "net/client/web_utility.h"
#include "platform/host/clock.h"

namespace Network {

void System::Init() {
  active_ = false;
  user_id_.clear();
  Icon::Init();
  WebUtility::Init();
  // A task left from an earlier Init is reused; only its callback is set again.
  if (!task_) task_ = new Qv::Task();
  task_->Set([] { Update(); }, Qv::USER_WEB_UPDATE);
}

void System::OnDestroy() {
  if (task_) {
    task_->Clear();
    delete task_;
    task_ = nullptr;
  }
  Icon::OnDestroy();
  ClearApi();
  WebUtility::ConnectClear();
}

bool System::Ready() {
  return WebUtility::Ready();
}

void System::Update() {
  // Runs before the early return so the indicator can still count down once no request is current.
  Icon::Update();
  if (!active_ || !api_) return;
  // The step may end this request (and drop the queue's hold on it).
  const std::shared_ptr<Api> current = api_;
  current->Update();
}

void System::SetApi(std::shared_ptr<Api> api) {
  if (!api) return;
  ++request_count_;
  if (active_) {
    queue_api_.push_back(std::move(api));
    return;
  }
  active_ = true;
  api_ = std::move(api);
}

void System::EndApi() {
  if (queue_api_.empty()) {
    api_.reset();
    active_ = false;
    return;
  }
  // active_ stays true here, and the promoted request gets its first step in a later Update.
  api_ = std::move(queue_api_.front());
  queue_api_.pop_front();
}

void System::ClearApi() {
  queue_api_.clear();
  api_.reset();
  active_ = false;
}

void System::RemoveApi(const Api* api) {
  if (api == nullptr) return;
  if (api_.get() == api) {
    // Its transfer goes with it, so the indicator it switched on must go out too.
    if (!api_->IsAsync()) Icon::Active = false;
    EndApi();
    return;
  }
  std::erase_if(queue_api_, [api](const std::shared_ptr<Api>& queued) { return queued.get() == api; });
}

void System::SetErrorUi(std::unique_ptr<ErrorUi> ui) {
  error_ui_ = std::move(ui);
}

ErrorUi& System::GetErrorUi() {
  if (!error_ui_) error_ui_ = ErrorUi::MakeGame();
  return *error_ui_;
}

void Icon::Init() {
  ConnectionIconView::Load();
  disp_ = false;
  time_ = 0.0f;
}

void Icon::OnDestroy() {
  ConnectionIconView::Unload();
  Active = false;
  disp_ = false;
  time_ = 0.0f;
}

void Icon::Update() {
  if (Active) {
    disp_ = true;
    time_ = kHoldSeconds;
  }
  if (!disp_) return;
  ConnectionIconView::Draw();
  // The last active frame spends its own delta too: at 0.15 s per frame it leaves 0.05, the next
  // frame still draws, reaches -0.10 and hides the icon.
  time_ -= Platform::GetClock().DeltaTime();
  if (time_ < 0.0f) disp_ = false;
}

}  // namespace Network

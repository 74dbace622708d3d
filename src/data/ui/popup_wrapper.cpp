/*
 * Runs a callback once a window has closed. Each call opens a window and stores an entry whose
 * task polls Done; the entry shares the window, so its result can be read after the queue has
 * dropped it. Tearing the list down drops the callbacks but leaves the windows queued.
 */
#include "data/ui/popup_wrapper.h"

#include <algorithm>

#include "data/ui/popup_window.h"
#include "data/settings/user_text.h"

void PopupWrapper::Init() {
  OnDestroy();
}

void PopupWrapper::OnDestroy() {
  // Moved out first: a task's destructor must not find the list half torn down.
  std::vector<std::unique_ptr<Entry>> old = std::move(list_);
  list_.clear();
  for (auto& e : old) e->task->Clear();
}

void PopupWrapper::OkWindow(std::string text, Action on_end) {
  auto e = std::make_unique<Entry>();
  e->win = Popup::System::Open<Popup::OkWindow>(std::move(text));
  e->on_end = std::move(on_end);
  Wait(std::move(e));
}

void PopupWrapper::YesNoWindow(std::string text, Action on_no, Action on_yes, std::string no,
                               std::string yes) {
  if (no.empty()) no = UserText::NO();
  if (yes.empty()) yes = UserText::YES();
  auto e = std::make_unique<Entry>();
  e->win = Popup::System::Open<Popup::YesNoWindow>(std::move(text), std::move(no), std::move(yes));
  e->on_end = std::move(on_no);
  e->on_yes = std::move(on_yes);
  e->yes_no = true;
  Wait(std::move(e));
}

void PopupWrapper::UIWindow(Popup::IPopup* ui, Action on_end) {
  auto e = std::make_unique<Entry>();
  // This window also ends, and on_end runs, when the dialog is null or its object is destroyed.
  e->win = Popup::System::Open<Popup::UIWindow>(ui);
  e->on_end = std::move(on_end);
  Wait(std::move(e));
}

void PopupWrapper::Wait(std::unique_ptr<Entry> e) {
  // The entry lives on the heap, so this pointer holds when the list grows.
  Entry* raw = e.get();
  e->task = std::make_unique<Qv::Task>([raw] { Step(raw); }, Qv::USER_POPUP_WRAPPER);
  list_.push_back(std::move(e));
}

void PopupWrapper::Step(Entry* e) {
  if (!e->win || !e->win->Done()) return;
  // Copied because the erase below destroys the entry and its task.
  Action call = e->on_end;
  if (e->yes_no) {
    // yes_no is set only for YesNoWindow, which makes this cast valid.
    const auto* two = static_cast<const Popup::TwoWindow*>(e->win.get());
    if (two->Result()) call = e->on_yes;
  }
  // Leave the list before the callback: it may open windows or tear the wrapper down.
  Qv::Task::ClearSelf();
  auto it = std::find_if(list_.begin(), list_.end(), [e](const auto& p) { return p.get() == e; });
  if (it != list_.end()) list_.erase(it);
  if (call) call();
}

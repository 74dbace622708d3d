/*
 * Runs the window queue, a linked list starting at head_, from one frame task. StartWindow shuts
 * touch and the UI event system when the queue starts; Update opens touch just around the head's
 * own step, draws the queued windows and drops the head once it is done. When the last window
 * goes, both inputs return. UIWindow fits an IPopup dialog into this cycle.
 */
#include "data/ui/popup_system.h"

#include "data/ui/popup_window.h"
#include "framework/draw/graphic.h"
#include "framework/core/task.h"
#include "framework/input/touch.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"
#include "platform/device/scroll_view.h"

namespace Popup {

namespace {

Qv::Task& PopupTask() {
  static Qv::Task task;
  return task;
}

}  // namespace

void System::Init() {
  active_ = false;
  lifo_ = false;
  enable_ = true;
  Qv::Touch::Enable = true;
  event_system_ = nullptr;
  OneWindow::Init();
  PopupTask().Set([] { Update(); }, Qv::USER_POPUP_UPDATE);
  // A repeated Init must not leave two handlers. event_system_ is set only by this handler, so
  // switching it has no effect until the active scene changes.
  if (scene_handler_ != 0) Platform::Scenes::Unsubscribe(scene_handler_);
  scene_handler_ = Platform::Scenes::SubscribeActiveSceneChanged(
      [](const std::string&, const std::string&) { event_system_ = Platform::UiEventSystem::Current(); });
  initialized_ = true;
}

void System::OnDestroy() {
  OneWindow::OnDestroy();
  DeleteAll();
  event_system_ = nullptr;
  PopupTask().Clear();
  if (scene_handler_ != 0) Platform::Scenes::Unsubscribe(scene_handler_);
  scene_handler_ = 0;
  initialized_ = false;
}

void System::ReStart() {
  DeleteAll();
  active_ = false;
  lifo_ = false;
  event_system_ = nullptr;
  // The windows that held the input are gone, and a tutorial wait that shut the queue's gate with them;
  // without this the next screen would read no touch.
  enable_ = true;
  Qv::Touch::Enable = true;
}

void System::DeleteAll() {
  // Unlink first: a Delete that opens a window must not find the old queue.
  std::shared_ptr<BaseWindow> w = std::move(head_);
  head_.reset();
  // Each window is cut from the chain before its Delete, so one that a caller still holds keeps no
  // others alive.
  while (w) {
    std::shared_ptr<BaseWindow> next = std::move(w->Next);
    w->Next.reset();
    w->Delete();
    w = std::move(next);
  }
  active_ = false;
}

void System::StartWindow(std::shared_ptr<BaseWindow> win) {
  if (!win) return;
  win->done_ = false;
  // Clearing Next would drop every window behind this one, so a window still queued must not be
  // passed in again.
  win->Next.reset();
  if (!head_) {
    head_ = std::move(win);
    active_ = true;
    Qv::Touch::Enable = false;
    SetEventSystem(false);
  } else if (lifo_) {
    // The old head only waits; it goes on from its own state once it is first again.
    win->Next = std::move(head_);
    head_ = std::move(win);
  } else {
    BaseWindow* last = head_.get();
    while (last->Next) last = last->Next.get();
    last->Next = std::move(win);
  }
}

bool System::EventSystem() {
  if (!Platform::UiEventSystem::IsLive(event_system_)) return false;
  return event_system_->Enabled();
}

void System::SetEventSystem(bool on) {
  if (Platform::UiEventSystem::IsLive(event_system_)) event_system_->SetEnabled(on);
}

void System::Update() {
  if (!active_ || !head_) return;
  Qv::Touch::Enable = enable_;
  {
    std::shared_ptr<BaseWindow> head = head_;  // the update may requeue or tear the queue down
    head->Update();
  }
  if (head_) head_->Disp();
  Qv::Touch::Enable = false;
  if (!head_) {
    // Torn down from inside the update.
    Qv::Touch::Enable = true;
    return;
  }
  for (BaseWindow* w = head_->Next.get(); w != nullptr; w = w->Next.get()) w->Disp();
  // Only the head can leave, one per call; a waiting window that is done stays until it gets
  // there. It is unlinked before Delete, and the test for an empty queue comes after, so a window
  // opened by Delete keeps the input shut.
  if (head_->Done()) {
    std::shared_ptr<BaseWindow> done = std::move(head_);
    head_ = std::move(done->Next);
    done->Next.reset();
    done->Delete();
    if (!head_) {
      active_ = false;
      Qv::Touch::Enable = true;
      SetEventSystem(true);
    }
  }
}

int System::QueuedCount() {
  int n = 0;
  for (const BaseWindow* w = head_.get(); w != nullptr; w = w->Next.get()) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------------------
// UIWindow

UIWindow::UIWindow(Token t, IPopup* dialog) : BaseWindow(t), dialog_(dialog) {
  if (dialog_ != nullptr) object_ = dialog_->PopupObject();
}

void UIWindow::Opened() {
  if (!DialogAlive()) {
    SetDone(true);
    return;
  }
  dialog_->DialogOpen();
  state_ = State::Main;
}

bool UIWindow::DialogAlive() const {
  if (dialog_ == nullptr) return false;
  // A dialog without an object counts as alive, so it must outlive its window.
  return object_ == nullptr || Platform::SceneObject::Alive(object_);
}

void UIWindow::Update() {
  if (state_ != State::Main) return;
  if (!DialogAlive()) {
    // The dialog went with its scene: nothing left to wait for.
    dialog_ = nullptr;
    state_ = State::None;
    SetDone(true);
    return;
  }
  dialog_->DialogUpdate();
  // Asked again because DialogUpdate may have destroyed the dialog's object; the next Update then
  // finishes the window.
  if (DialogAlive() && dialog_->Done()) {
    state_ = State::None;
    SetDone(true);
  }
}

void UIWindow::Disp() {
  if (!DialogAlive()) return;
  Qv::Graphic::SetLayer(Qv::Layer::LOADER);
  dialog_->Disp();
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
}

void UIWindow::Delete() {
  // Only forgotten, not deleted: the window does not own the dialog.
  dialog_ = nullptr;
  object_ = nullptr;
}

}  // namespace Popup

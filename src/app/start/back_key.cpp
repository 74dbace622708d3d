/*
 * Steps the system bars and the back key's quit dialog, all on static state shared by the whole
 * process. Update advances the bar state machine by one state, then polls the back key. A press
 * opens the native dialog and links a task that runs DialogUpdate, which rebuilds the window on
 * each pass and hands a pressed button's answer back to the dialog. The task unlinks itself on the
 * first pass that finds the dialog closed.
 */
#include "app/start/back_key.h"

#include <memory>

#include "data/settings/user_text.h"
#include "framework/core/define.h"
#include "framework/core/task.h"
#include "framework/draw/graphic.h"
#include "framework/input/text_entry_gui.h"
#include "platform/device/system_bars.h"
#include "platform/host/host.h"
#include "platform/input/input.h"

namespace Util {
namespace {

constexpr int kDecideId = 1;
constexpr int kCancelId = 2;
constexpr float kSpace = 40.0f;

Qv::TextEntryGui& Gui() {
  static Qv::TextEntryGui* const gui = new Qv::TextEntryGui();  // outlives the exit's last frame
  return *gui;
}

// Linked while the dialog is open. Drawing from a task puts the window into the frame the framework
// draws (a component's own update may run before the frame's lists are emptied).
std::unique_ptr<Qv::Task>& DialogTask() {
  static std::unique_ptr<Qv::Task> task;
  return task;
}

}  // namespace

const Qv::TextEntryGui& AndroidSupport::DialogGui() {
  return Gui();
}

void AndroidSupport::DialogUpdate() {
  Qv::TextEntryGui& gui = Gui();
  if (!Platform::NativeDialog::Open()) {
    gui.Reset();
    // The task is unlinked but the object is kept, so the next back key press can link it again.
    if (DialogTask()) DialogTask()->Clear();
    return;
  }
  static const Qv::TextEntryGui::Style style;
  gui.Begin();
  const Qv::Rect win((Qv::Define::DISP_W - DIALOG_W) / 2.0f, (Qv::Define::DISP_H - DIALOG_H) / 2.0f, DIALOG_W,
                     DIALOG_H);
  // The question in the title bar, the two answers below it.
  gui.Window(win, Platform::NativeDialog::Message(), style);
  const float y = win.Y + style.title_h + kSpace;
  // Two buttons and the gap between them are centred as one block. With a button width of 300, for
  // example, the row would be 640 and leave 180 on each side of the 1000 wide window.
  const float row = style.button_w * 2.0f + kSpace;
  const float x0 = win.X + (win.W - row) / 2.0f;
  const bool decide = gui.Button(kDecideId, Qv::Rect(x0, y, style.button_w, style.button_h),
                                 Platform::NativeDialog::DecideLabel(), style);
  const bool cancel =
      gui.Button(kCancelId, Qv::Rect(x0 + style.button_w + kSpace, y, style.button_w, style.button_h),
                 Platform::NativeDialog::CancelLabel(), style);
  gui.End();
  if (decide || cancel) {
    gui.Reset();
    // Decide wins if both buttons report a press. The answer is inverted: decide sends false,
    // which the callback in BackKeyUpdate takes as quit. Returning before Emit leaves the window
    // out of this frame.
    Platform::NativeDialog::Answer(!decide);
    return;
  }
  // Over everything the scene drew, popups included.
  const bool top = Qv::Graphic::GetLayer(Qv::Layer::LOADER) != nullptr;
  // GameManager creates and deletes this layer, so it can be absent; the window then goes to the
  // layer that is current.
  if (top) Qv::Graphic::SetLayer(Qv::Layer::LOADER);
  gui.Emit();
  if (top) Qv::Graphic::SetLayer(Qv::Layer::MAIN);
}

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
    // MAX marks "nothing applied yet" and is no mode of its own, so the bars stay as they are.
    case BAR_TYPE::MAX:
      break;
  }
}

void AndroidSupport::BarUpdate() {
  // A change takes three calls: IDLE notices it, SET applies it, WAIT asserts full screen. From
  // process start one more call is spent leaving NONE, so the first mode is applied in the third
  // call.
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
  if (!DialogTask()) DialogTask() = std::make_unique<Qv::Task>();
  // The Linked check keeps another press from linking the task again while it is still running.
  if (!DialogTask()->Linked()) DialogTask()->Set([] { DialogUpdate(); }, Qv::USER_LOADER_UPDATE);
}

void AndroidSupport::ResetForTest() {
  if (DialogTask()) DialogTask()->Clear();
  Gui().Reset();
  BarType = BAR_TYPE::NONE;
  bar_type_ = BAR_TYPE::MAX;
  bar_state_ = BAR_STATE::NONE;
}

}  // namespace Util

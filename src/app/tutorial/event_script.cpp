/*
 * Provides the tutorial's touch waits and its overlays as static classes driven by Qv::Task
 * callbacks. Starting one stores what it needs and sets its task, which then runs until the goal
 * is met or Delete clears it. The touch waits share the global switch Qv::Touch::Enable, opening
 * it for their own check or at the end, and TouchAe closes the popup queue along with it. Results
 * stay in static flags after a task has ended, so a script command can still poll them.
 */
#include "app/tutorial/event_script.h"

#include "app/tutorial/script_player.h"
#include "data/ui/popup_system.h"
#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_player.h"
#include "framework/core/define.h"
#include "framework/core/task.h"
#include "framework/draw/graphic.h"
#include "framework/input/touch.h"

namespace EventScript {

namespace {

// A static inside a function is built at its first use, so these tasks do not depend on the order
// in which the globals of different source files are set up.
Qv::Task& TouchTask() {
  static Qv::Task task;
  return task;
}
Qv::Task& TouchAeUpdateTask() {
  static Qv::Task task;
  return task;
}
Qv::Task& TouchAeDispTask() {
  static Qv::Task task;
  return task;
}
Qv::Task& FilterTask() {
  static Qv::Task task;
  return task;
}
Qv::Task& TouchObjTask() {
  static Qv::Task task;
  return task;
}

// Starts the animation at its first draw. The layer is a global setting, so it goes back to MAIN
// for whatever is drawn next.
void DrawFront(Qv::AePlayer& ae) {
  if (!ae.Active) ae.Play();
  Qv::Graphic::SetLayer(Qv::Layer::FRONT);
  ae.Disp();
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
}

}  // namespace

// A value outside the enum gives false, so a wait for it would not end by a gesture.
bool Flags::Of(eCheckType t) const {
  switch (t) {
    case eCheckType::Tap: return Tap;
    case eCheckType::Push: return Push;
    case eCheckType::Edge: return Edge;
    case eCheckType::Flick: return Flick;
    case eCheckType::LongTap: return LongTap;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------
// Touch

void Touch::Start(eCheckType type) {
  Delete();
  check_type_ = type;
  flags.Clear();
  TouchTask().Set([] { Update(); }, Qv::USER_SCRIPT_EVENT_MAIN);
}

void Touch::Delete() { TouchTask().Clear(); }

bool Touch::Running() { return TouchTask().Linked(); }

// All five gestures are recorded, but only the one in check_type_ ends the wait. The switch is
// open just for these checks, so the scene does not react to the same touch.
void Touch::Update() {
  flags.Clear();
  Qv::Touch::Enable = true;
  // The whole 16:9 design screen; a wider screen's side bars lie outside it.
  constexpr float w = Qv::Define::DISP_W, h = Qv::Define::DISP_H;
  flags.Tap = Qv::Touch::CheckTap(0, 0, w, h, 0);
  flags.Push = Qv::Touch::CheckPush(0, 0, w, h, 0);
  flags.Edge = Qv::Touch::CheckEdge(0, 0, w, h, 0);
  flags.Flick = Qv::Touch::CheckFlick(0, 0, w, h, 0);
  flags.LongTap = Qv::Touch::LongTap(0);
  Qv::Touch::Enable = false;
  // Clears the task but not the flags: Tap() stays true for the command that polls it, until the
  // next Start.
  if (flags.Of(check_type_)) TouchTask().Clear();
}

// ---------------------------------------------------------------------------------------------------
// TouchAe

void TouchAe::Start(Id::Ae ae_id, Id::Atlas atlas_id, const std::string& layer_name, eCheckType type) {
  Delete();
  layer_name_ = layer_name;
  check_type_ = type;
  Script::Resources* res = Script::Player::GetResources();
  ae_ = res != nullptr ? res->Load(ae_id, atlas_id) : nullptr;
  step_ = eStep::Start;
  // Drawing has its own task, so the animation is visible even while SetActive(false) holds back
  // the checks.
  TouchAeDispTask().Set([] { Disp(); }, Qv::USER_SCRIPT_EVENT_DISP_MASK);
  TouchAeUpdateTask().Set([] { Update(); }, Qv::USER_SCRIPT_EVENT_MAIN);
  // Start turns checking on, so a caller that wants it held back has to call SetActive(false)
  // afterwards.
  active_ = true;
  flags.Clear();
  if (!ae_) Script::Player::Fail("an Ae touch wait outside a running script");
}

bool TouchAe::Running() { return TouchAeUpdateTask().Linked(); }

bool TouchAe::Ready() { return ae_ != nullptr && ae_->Ready(); }

void TouchAe::Delete() {
  // Read before the tasks are cleared, because it decides whether the gates are reopened. A Delete
  // with nothing running must leave them alone: another wait may be holding touch shut.
  const bool was_running = Running() || TouchAeDispTask().Linked();
  layer_name_.clear();
  ae_.reset();  // the player stays in the script's cache
  TouchAeUpdateTask().Clear();
  TouchAeDispTask().Clear();
  step_ = eStep::None;
  if (!was_running) return;
  // A wait that ended before its gesture (script end, a replacing script) had shut both gates.
  Popup::System::SetEnable(true);
  Qv::Touch::Enable = true;
}

void TouchAe::SetString(const std::string& layer, const std::string& text) {
  if (!Ready() || !ae_->CheckLayerName(layer)) return;
  ae_->Item(layer)->SetString(text);
}

// While inactive this returns before step_ can advance, so after SetActive(true) one update still
// goes into the change from Start to Main. From then on the flags describe the current frame only.
void TouchAe::Update() {
  flags.Clear();
  if (!active_ || !ae_) return;
  if (step_ == eStep::Start) {
    if (ae_->LoadFailed()) {
      Script::Player::Fail("the animation of an Ae touch wait did not load: " + ae_->LoadError());
      return;
    }
    if (ae_->Ready()) step_ = eStep::Main;  // checking begins next frame, once it has been drawn
    return;
  }
  if (step_ != eStep::Main) return;
  // Touch is off between checks, so it has to be opened before the layer is asked.
  Qv::Touch::Enable = true;
  Popup::System::SetEnable(false);
  if (!ae_->CheckLayerName(layer_name_)) {
    Script::Player::Fail("an Ae touch wait names the layer \"" + layer_name_ + "\", which its animation lacks");
    return;
  }
  const Qv::AeLayer* layer = ae_->Item(layer_name_);
  flags.Tap = layer->Tap();
  flags.Push = layer->Push();
  flags.Edge = layer->Edge();
  flags.Flick = layer->Flick();
  flags.LongTap = layer->LongTap();
  const bool ok = flags.Of(check_type_);
  Qv::Touch::Enable = ok;
  Popup::System::SetEnable(ok);
  // Touch stays on for the rest of this frame, so the button under the highlight sees the same tap.
  if (ok) Delete();
}

void TouchAe::Disp() {
  if (!ae_ || !ae_->Ready()) return;
  DrawFront(*ae_);
}

// ---------------------------------------------------------------------------------------------------
// Filter

void Filter::Start() {
  // A second Start keeps the running veil and its animation. Visible is left as it was, so the
  // caller sets it.
  if (active_) return;
  Script::Resources* res = Script::Player::GetResources();
  if (res == nullptr) return;
  active_ = true;
  ae_ = res->Load(Id::Ae::TutoFilter, Id::Atlas::Tutorial);
  // The task stays linked while Visible is false; hiding the veil only skips the drawing.
  FilterTask().Set([] { Update(); }, Qv::USER_SCRIPT_EVENT_DISP);
}

void Filter::Delete() {
  active_ = false;
  ae_.reset();
  FilterTask().Clear();
}

void Filter::Update() {
  if (!ae_ || !Visible || !ae_->Ready()) return;
  DrawFront(*ae_);
}

// ---------------------------------------------------------------------------------------------------
// TouchObj

void TouchObj::Start(ClickButton* btn) {
  Delete();
  btn_ = btn;
  active_ = true;
  step_ = eStep::Start;
  Qv::Touch::Enable = false;
  TouchObjTask().Set([] { Update(); }, Qv::USER_SCRIPT_EVENT_MAIN);
}

void TouchObj::Delete() {
  active_ = false;
  TouchObjTask().Clear();
}

// A click passes through two stages: the listener moves Main to End, and the next update turns
// that into Tap and gives touch back. Tap then stays true, because the task that would reset it
// has been cleared.
void TouchObj::Update() {
  switch (step_) {
    case eStep::Start:
      if (btn_ != nullptr) {
        btn_->RemoveAllListeners();
        btn_->AddListener([] {
          // Clicks outside Main are ignored, so a second click before the End update changes
          // nothing.
          if (step_ == eStep::Main) step_ = eStep::End;
        });
      }
      step_ = eStep::Main;
      break;
    case eStep::Main:
      Tap = false;
      Qv::Touch::Enable = false;
      break;
    case eStep::End:
      Tap = true;
      Qv::Touch::Enable = true;
      step_ = eStep::None;
      btn_ = nullptr;
      Delete();
      break;
    case eStep::None:
      break;
  }
}

}  // namespace EventScript

/*
 * Supplies the steps the home popups have in common, from the start test to closing and drawing.
 * ScrollViewWindow connects an animation, which draws the window, with an engine list shown at the
 * place of one of its layers. BuildList makes the entries, the derived window fills them, and
 * ClearList removes them before the next build. CommonWindow shows the plain cycle of START, MAIN
 * and NONE built from the shared helpers.
 */
#include "home/popups/scroll_view_window.h"

#include "data/ids/ae_id.h"
#include "data/ids/resource_id.h"
#include "data/sound/se_player.h"
#include "data/ui/ae_scroll_layer.h"
#include "data/ui/ae_scroll_view.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/graphic.h"
#include "framework/input/touch.h"
#include "platform/host/object.h"

namespace Popup {

void PlayDecision() {
  SePlayer::Play(Id::Se::se001_decision, 1, 1, false);
}
void PlaySelect() {
  SePlayer::Play(Id::Se::se003_select, 1, 1, false);
}
void PlayCancel() {
  SePlayer::Play(Id::Se::se002_cancel, 1, 1, false);
}

// Waiting for the finger to lift keeps a press begun before the popup from counting inside it.
bool ReadyToStart(const std::shared_ptr<Qv::AePlayer>& ae) {
  return ae && ae->Ready() && !Qv::Touch::Push(0);
}

void DispOn(const std::shared_ptr<Qv::AePlayer>& ae, int layer) {
  if (!ae) return;
  Qv::Graphic::SetLayer(static_cast<Qv::Layer>(layer));
  ae->Disp();
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
}

void PlayLooping(const std::shared_ptr<Qv::AePlayer>& ae) {
  ae->Loop = true;
  ae->Play();
}

// Takes the pointer by reference and empties the caller's own copy. The caller must leave its MAIN
// step afterwards, since the next call would use a null player.
bool ClosedBy(std::shared_ptr<Qv::AePlayer>& ae, int button) {
  if (!ae->Item(button)->Tap()) return false;
  PlayDecision();
  ae.reset();
  return true;
}

// An index equal to Length() is already out of range; a player still loading also gives null.
Qv::AeLayer* LayerOf(const std::shared_ptr<Qv::AePlayer>& ae, int no) {
  if (!ae || !ae->Ready() || no < 0 || no >= ae->Length()) return nullptr;
  return ae->Item(no);
}

ScrollViewWindow::ScrollViewWindow(Token t, std::shared_ptr<Qv::Atlas> atlas, std::shared_ptr<Qv::AePlayer> ae,
                                   AeScrollView* ae_scroll_view, Platform::SceneObject* scroll_view)
    : BaseWindow(t),
      ae_(std::move(ae)),
      atlas_(std::move(atlas)),
      ae_scroll_view_(ae_scroll_view),
      scroll_view_(scroll_view) {}

void ScrollViewWindow::Opened() {
  // Windows opened from here (OK popups, results, server errors) come in front of this one.
  System::SetLIFO(true);
  // The list is an engine UI element: its drags need the UI input the queue switched off.
  System::SetEventSystem(true);
  state_ = State::START;
}

void ScrollViewWindow::Disp() {
  DispOn(ae_, static_cast<int>(Qv::Layer::FRONT));
}

void ScrollViewWindow::Delete() {
  ae_.reset();
  atlas_.reset();
  BaseWindow::Delete();
}

// The list object is held by raw pointer and belongs to the scene, so it is checked for being
// alive before use.
void ScrollViewWindow::SetListActive(bool on) {
  if (scroll_view_ != nullptr && Platform::SceneObject::Alive(scroll_view_)) scroll_view_->SetActive(on);
}

void ScrollViewWindow::ClearList() {
  if (ae_scroll_view_ != nullptr && !ae_scroll_view_->ElmList().empty()) ae_scroll_view_->Clear();
}

// Needs a ready ae_ that has both layers. It leaves the list untouched if there is no view or
// nothing to show, and it does not remove old entries itself.
void ScrollViewWindow::BuildList(int frame_layer, int template_layer, int entry_ae_id, int count) {
  if (ae_scroll_view_ == nullptr || count <= 0) return;
  SetListActive(true);
  AeScrollView* view = ae_scroll_view_;
  view->LineNum = count;
  const Qv::AeLayer* tmpl = ae_->Item(template_layer);
  // The extra 20 separates the rows: a template 100 high gives a row height of 120.
  view->ElementSize = {tmpl->W(), tmpl->H() + 20};
  // The frame layer is replaced by one that passes its rectangle to the list, so the list is drawn
  // where the frame was.
  ae_->SetItem(frame_layer, std::make_shared<AeLayerScrollRect>(
                                [view](float x, float y, float w, float h) { view->DispRect(x, y, w, h); }));
  // Positions are updated after the swap because Init takes its area from the new frame layer.
  ae_->UpdatePos();
  view->Init(*ae_->Item(frame_layer), static_cast<Id::Ae>(entry_ae_id), atlas_);
  // The content is as wide as the list's area; its rows centre their entries in it.
  if (view->Parent != nullptr && view->Parent->Rect() != nullptr) view->Parent->Rect()->Size.x = ae_->Item(frame_layer)->W();
  // Entries are added without content; the derived window later finds them in ElmList by position.
  for (int i = 0; i < count; ++i) view->Add(nullptr);
  view->UpdateList();
}

// A missing layer or an animation that is not ready counts as not tapped.
bool ScrollViewWindow::FrameTapped(int frame_layer) const {
  const Qv::AeLayer* frame = LayerOf(ae_, frame_layer);
  return frame != nullptr && Qv::Touch::CheckTap(frame->Pos(), 0);
}

CommonWindow::CommonWindow(Token t, Qv::AeTexture title_tex, std::shared_ptr<Qv::AePlayer> ae, std::string text)
    : BaseWindow(t), title_tex_(std::move(title_tex)), ae_(std::move(ae)), text_(std::move(text)) {}

void CommonWindow::Update() {
  switch (state_) {
    case State::START:
      if (!ReadyToStart(ae_)) return;
      ae_->Item(AeId::CommonDialog::TitleMix)->SetTexture(title_tex_);
      ae_->Item(AeId::CommonDialog::Mixtext)->SetString(text_);
      PlayLooping(ae_);
      state_ = State::MAIN;
      break;
    case State::MAIN:
      // ae_ is null from here on; DispOn accepts that, so Disp may still be called before the
      // window is removed.
      if (ClosedBy(ae_, AeId::CommonDialog::Button)) {
        SetDone(true);
        state_ = State::NONE;
      }
      break;
    case State::NONE:
      break;
  }
}

void CommonWindow::Disp() {
  DispOn(ae_, static_cast<int>(Qv::Layer::LOADER));
}

void CommonWindow::Delete() {
  title_tex_ = {};
  ae_.reset();
}

}  // namespace Popup

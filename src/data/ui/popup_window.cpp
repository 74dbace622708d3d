/*
 * Shows message windows from two animations and one atlas that OneWindow::Init loads once for all
 * of them, so Init must come before the first window. Step takes a window from loading to its
 * buttons; Update chooses the animation, and the virtual WriteTexts and CheckButtons fill and read
 * its layers. Finish frees the player and marks the window done, which lets the queue drop it.
 */
#include "data/ui/popup_window.h"

#include "data/sound/se_player.h"
#include "data/ids/ae_id.h"
#include "data/ids/asset_resource.h"
#include "data/loader/loader_pkg_atlas.h"
#include "data/settings/user_text.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"
#include "framework/draw/graphic.h"
#include "framework/input/touch.h"
#include "platform/host/package.h"

namespace Popup {

// ---------------------------------------------------------------------------------------------------
// OneWindow

OneWindow::OneWindow(Token t, std::string text, std::string button)
    : BaseWindow(t), text_(std::move(text)), button_(std::move(button)) {}

namespace {

std::vector<uint8_t> ReadPkgAe(Id::PkgAe id) {
  std::vector<uint8_t> out;
  // A failed read gives an empty result, never a partial one.
  if (!Platform::Package::Read(Asset::Resource::PkgAe(id), out)) out.clear();
  return out;
}

}  // namespace

void OneWindow::Init() {
  atlas_ = Loader::PkgAtlas::Load(Id::PkgAtlas::SysWindow);
  bytes_one_ = ReadPkgAe(Id::PkgAe::SysWindow_02);
  bytes_two_ = ReadPkgAe(Id::PkgAe::SysWindow_01);
}

void OneWindow::OnDestroy() {
  // The atlas is deleted even if a window still shares the pointer, so no window should be drawn
  // after this.
  if (atlas_) atlas_->Delete();
  atlas_.reset();
  bytes_one_.clear();
  bytes_two_.clear();
}

void OneWindow::Update() {
  Step(bytes_one_, ONE_LAYER_COUNT);
}

void OneWindow::Step(const std::vector<uint8_t>& bytes, int min_layers) {
  // Each call moves on by one state at most, so a button is read on the fourth call at the
  // earliest.
  switch (state_) {
    case State::START:
      ae_ = Qv::AePlayer::CreateAsync(Qv::AePlayer::Bytes(bytes), atlas_, false);
      state_ = State::CREATE;
      break;
    case State::CREATE:
      // A package file without the window's layers never shows (and never crashes the queue).
      if (ae_ && ae_->Ready() && ae_->Length() >= min_layers) {
        ae_->Play();
        // The layer count was checked above, so the indices used here exist: MainText at 7 needs 8
        // layers.
        WriteTexts();
        state_ = State::CREATE2;
      }
      break;
    case State::CREATE2:
      // A finger still down from the screen before must not press the button.
      if (!Qv::Touch::Push(0)) state_ = State::MAIN;
      break;
    case State::MAIN:
      CheckButtons();
      break;
    case State::END:
      break;
  }
  // Tested again because CheckButtons may have finished the window and released ae_.
  if (state_ != State::END && ae_ && ae_->Ready()) {
    Qv::Graphic::SetLayer(Qv::Layer::LOADER);
    ae_->Disp();
    Qv::Graphic::SetLayer(Qv::Layer::MAIN);
  }
}

void OneWindow::WriteTexts() {
  ae_->Item(LAYER_MAIN_TEXT)->SetString(text_);
  ae_->Item(LAYER_TEXT_OK)->SetString(button_);
}

bool OneWindow::CheckButtons() {
  if (!ae_->Item(LAYER_BUTTON_OK)->Tap()) return false;
  SePlayer::Play(Id::Se::se001_decision, 1, 1.0f, false);
  Finish();
  return true;
}

void OneWindow::Finish() {
  if (ae_) ae_->Delete();
  ae_.reset();
  state_ = State::END;
  SetDone(true);
}

// ---------------------------------------------------------------------------------------------------

OkWindow::OkWindow(Token t, std::string text) : OneWindow(t, std::move(text), UserText::OK()) {}

ErrorWindow::ErrorWindow(Token t, std::string text, std::string button)
    : OneWindow(t, std::move(text), std::move(button)) {}

bool ErrorWindow::CheckButtons() {
  // Touch opens for this one test whatever the system's setting, then shuts, as System::Update
  // also leaves it after the head's step.
  Qv::Touch::Enable = true;
  const bool tap = ae_->Item(LAYER_BUTTON_OK)->Tap();
  Qv::Touch::Enable = false;
  if (!tap) return false;
  SePlayer::Play(Id::Se::se001_decision, 1, 1.0f, false);
  Finish();
  return true;
}

// ---------------------------------------------------------------------------------------------------
// TwoWindow

TwoWindow::TwoWindow(Token t, std::string text, std::string button1, std::string button2)
    : OneWindow(t, std::move(text), std::move(button1)), button2_(std::move(button2)) {}

void TwoWindow::Update() {
  Step(bytes_two_, TWO_LAYER_COUNT);
}

void TwoWindow::WriteTexts() {
  // The base version would write into the wrong layers: index 6 is TextOk in its animation but
  // ButtonYes in this one. button_ is the left label, button2_ the right.
  ae_->Item(LAYER_MAIN_TEXT_TWO)->SetString(text_);
  ae_->Item(LAYER_TEXT_NO)->SetString(button_);
  ae_->Item(LAYER_TEXT_YES)->SetString(button2_);
}

bool TwoWindow::CheckButtons() {
  // The left button is asked first and wins if both report a tap. result_ is set before Finish so
  // that it is valid once Done is true.
  if (ae_->Item(LAYER_BUTTON_NO)->Tap()) {
    SePlayer::Play(Id::Se::se002_cancel, 1, 1.0f, false);
    result_ = false;
    Finish();
    return true;
  }
  if (ae_->Item(LAYER_BUTTON_YES)->Tap()) {
    SePlayer::Play(Id::Se::se001_decision, 1, 1.0f, false);
    result_ = true;
    Finish();
    return true;
  }
  return false;
}

ErrorTwoWindow::ErrorTwoWindow(Token t, std::string text, std::string button1, std::string button2)
    : TwoWindow(t, std::move(text), std::move(button1), std::move(button2)) {}

bool ErrorTwoWindow::CheckButtons() {
  Qv::Touch::Enable = true;
  // The base check returns here with or without an answer, so touch is shut again in both cases.
  const bool done = TwoWindow::CheckButtons();
  Qv::Touch::Enable = false;
  return done;
}

YesNoWindow::YesNoWindow(Token t, std::string text)
    : TwoWindow(t, std::move(text), UserText::NO(), UserText::YES()) {}

YesNoWindow::YesNoWindow(Token t, std::string text, std::string no, std::string yes)
    : TwoWindow(t, std::move(text), std::move(no), std::move(yes)) {}

}  // namespace Popup

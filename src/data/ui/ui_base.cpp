/*
 * Steps animated panels through loading, showing and closing. Open shows a loaded panel at once or
 * starts its load, and UpdateMain, called every frame, completes the load and then runs UpdateUI.
 * UIBaseInOut keeps a separate state with an appear and a disappear phase; CheckFunc decides when
 * each is over, and then the stored callback runs.
 */
#include "data/ui/ui_base.h"

#include <cxxabi.h>

#include <cstdlib>

#include "framework/ae/ae_player.h"
#include "framework/draw/atlas.h"

// ---------------------------------------------------------------------------------------------------
// UIBase

bool UIBase::Ready() const {
  return Ae && Atlas && Ae->Ready() && Atlas->Ready();
}

void UIBase::Delete() {
  if (Ae) Ae->Delete();
  if (Atlas) Atlas->Delete();
  Ae.reset();
  Atlas.reset();
}

void UIBase::Disp() {
  if (Ready()) Ae->Disp();
}

void UIBase::DispIn() {
  if (Ae && Ae->Ready()) Ae->Play();
}

void UIBase::DispOut() {
  if (Ae) Ae->Stop();
}

void UIBase::Open() {
  if (Ready()) {
    // A reopened panel that is still loaded keeps its contents: Init is skipped and only DispIn
    // runs again.
    if (!init_) {
      init_ = true;
      Init();
    }
    DispIn();
    state_ = BaseState::Main;
  } else {
    Load();
    state_ = BaseState::Load;
  }
}

void UIBase::Close() {
  DispOut();
  state_ = BaseState::None;
}

void UIBase::UpdateMain() {
  switch (state_) {
    case BaseState::Main:
      UpdateUI();
      break;
    case BaseState::Load:
      if (Ready()) {
        // init_ is not tested on this path, so after Delete and a new load Init writes the
        // contents into the new animation.
        init_ = true;
        Init();
        DispIn();
        state_ = BaseState::Main;
      }
      break;
    case BaseState::None:
      break;
  }
}

std::string UIBase::ShortTypeName(const char* mangled) {
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && d != nullptr) ? d : mangled;
  // The demangler returns a malloc buffer that the caller must free, or null on failure, which
  // free accepts.
  std::free(d);
  // Drop template arguments, then namespaces and enclosing classes.
  if (const size_t lt = name.find('<'); lt != std::string::npos) name.erase(lt);
  // With a::B<c::D> the template cut has to come first; otherwise the last :: is the one inside
  // the brackets and D> would remain.
  if (const size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

// ---------------------------------------------------------------------------------------------------
// UIBaseInOut

bool UIBaseInOut::PlayMarker(const std::shared_ptr<Qv::AePlayer>& ae, const std::string& marker) {
  // A panel file without the marker (or not loaded yet) plays nothing rather than throwing.
  if (!ae || !ae->Ready() || !ae->CheckMarkerName(marker)) return false;
  ae->Play(marker);
  ae->Loop = false;
  return true;
}

bool UIBaseInOut::AtEnd() const {
  return Ready() && Ae->EndFrame;
}

void UIBaseInOut::DispIn() {
  if (!Ae) return;
  // Nothing to wait for when the marker could not be played (not loaded yet, or not in the file).
  if (PlayMarker(Ae, "In"))
    CheckFunc = [this] { return AtEnd(); };
  else
    CheckFunc = nullptr;
}

void UIBaseInOut::DispLoop() {
  if (!Ae) return;
  PlayMarker(Ae, "Loop");
}

void UIBaseInOut::DispOut() {
  if (!Ae) return;
  // Nothing to wait for when the marker could not be played (not loaded yet, or not in the file).
  if (PlayMarker(Ae, "Out"))
    CheckFunc = [this] { return AtEnd(); };
  else
    CheckFunc = nullptr;
}

void UIBaseInOut::DispStop() {
  if (Ae) Ae->Stop();
}

void UIBaseInOut::Open(Action on_in_end) {
  on_in_end_ = std::move(on_in_end);
  if (Ready()) {
    if (!init_) {
      init_ = true;
      Init();
    }
    DispIn();
    state_ = BaseState::In;
  } else {
    Load();
    state_ = BaseState::Load;
  }
}

void UIBaseInOut::Close(Action on_out_end) {
  on_out_end_ = std::move(on_out_end);
  // The callback does not run here, even with no animation to wait for. UpdateMain runs it from
  // the Out step, so the owner must keep calling UpdateMain after Close.
  DispOut();
  state_ = BaseState::Out;
}

void UIBaseInOut::UpdateMain() {
  PreUpdate();
  switch (state_) {
    case BaseState::Load:
      if (Ready()) {
        init_ = true;
        Init();
        DispIn();
        state_ = BaseState::In;
      }
      break;
    case BaseState::In:
      // An empty CheckFunc counts as finished, so a panel file without an "In" marker goes on to
      // Main in this step.
      if (CheckFunc && !CheckFunc()) break;
      DispLoop();
      // Set before the callback, so that an Open or Close made inside it is not overwritten.
      state_ = BaseState::Main;
      if (on_in_end_) {
        // Called through a copy, because an Open inside the callback replaces on_in_end_ while it
        // is running.
        Action a = on_in_end_;
        a();
      }
      break;
    case BaseState::Main:
      UpdateUI();
      break;
    case BaseState::Out:
      if (CheckFunc && !CheckFunc()) break;
      DispStop();
      state_ = BaseState::None;
      if (on_out_end_) {
        Action a = on_out_end_;
        a();
      }
      break;
    case BaseState::None:
      break;
  }
}

#include "app/debug/test_obu.h"

#if QV_DEVELOP

#include "data/loader/loader_screen.h"
#include "data/loader/loader_system.h"
#include "home/header/header.h"

void TestObu::Start() {
  Header::Create();
  state_ = State::START;
}

void TestObu::UpdateMain() {
  Header* header = Header::Instance();
  switch (state_) {
    case State::START:
      // The header asks for its files in its first frame, which may come after this scene's.
      if (header == nullptr || !header->Ae() || Loader::System::Loading()) return;
      // The header's loads are done: it shows its texts and takes taps from now on.
      header->Open(nullptr, nullptr);
      LoaderScreen::In(LoaderScreen::Mode::Screen, FADE_TIME);
      state_ = State::FADE_IN;
      return;
    case State::FADE_IN:
      if (!LoaderScreen::IsBusy()) state_ = State::MAIN;
      return;
    case State::MAIN:
      if (header != nullptr && header->Tap()) state_ = State::HEADER;
      return;
    case State::HEADER:
      if (header == nullptr || header->Done()) state_ = State::MAIN;
      return;
    case State::NONE:
      return;
  }
}

#endif  // QV_DEVELOP

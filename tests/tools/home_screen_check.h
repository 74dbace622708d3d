#pragma once
// The screen check's options for the game's screens: the development content's outlined frames, and the
// header bar whenever it is shown.

#include <iterator>

#include "home/header/header.h"
#include "support/screen_check.h"
#include "tools/content/home_content.h"

namespace QvTest {

inline ScreenCheckOptions GameScreenOptions() {
  ScreenCheckOptions opt;
  opt.outlines.assign(std::begin(HomeContent::kOutlines), std::end(HomeContent::kOutlines));
  if (const auto* header = ::Header::Instance(); header != nullptr && header->Ae() && header->Ae()->Visible)
    opt.header = header->Ae().get();
  return opt;
}

}  // namespace QvTest

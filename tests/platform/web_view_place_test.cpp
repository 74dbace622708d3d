// Where the desktop page view's window goes over the game window: the dialog's margins are pixels of
// the game's drawing surface, the window system wants its own units, and the view follows the game
// window wherever it is on the desktop.

#include <gtest/gtest.h>

#include "platform/device/web_view.h"

namespace {

using Platform::DesktopBox;
using Platform::WebViewMargins;

TEST(WebViewPlace, MarginsBecomeAWindowOverTheGame) {
  struct Case {
    const char* what;
    DesktopBox game;
    int pixels_w, pixels_h;
    WebViewMargins margins;
    bool placed;
    DesktopBox expected;
  } cases[] = {
      {"the dialog on a full-HD window at the origin", {0, 0, 1920, 1080}, 1920, 1080, {0, 75, 0, 0}, true,
       {0, 75, 1920, 1005}},
      {"the game window moved: the view moves with it", {300, 120, 1920, 1080}, 1920, 1080, {0, 75, 0, 0}, true,
       {300, 195, 1920, 1005}},
      {"a wide window keeps its side bars outside", {0, 0, 2160, 1080}, 2160, 1080, {119, 75, 119, 0}, true,
       {119, 75, 1922, 1005}},
      {"an off-centre box", {10, 20, 1920, 1080}, 1920, 1080, {660, 140, 460, 340}, true, {670, 160, 800, 600}},
      {"a high-density screen: two pixels a unit", {100, 50, 960, 540}, 1920, 1080, {0, 75, 0, 0}, true,
       {100, 88, 960, 502}},
      {"no surface size known: pixels taken as units", {0, 0, 1280, 720}, 0, 0, {0, 50, 0, 0}, true,
       {0, 50, 1280, 670}},
      {"margins that meet leave no room", {0, 0, 1920, 1080}, 1920, 1080, {960, 0, 960, 0}, false, {}},
      {"a box reaching past the window's edge", {0, 0, 1920, 1080}, 1920, 1080, {-10, 0, 0, 0}, false, {}},
      {"a window not shown yet", {0, 0, 0, 0}, 0, 0, {0, 75, 0, 0}, false, {}},
  };
  for (const Case& c : cases) {
    DesktopBox out{-1, -1, -1, -1};
    EXPECT_EQ(Platform::PlaceOverGameWindow(c.game, c.pixels_w, c.pixels_h, c.margins, out), c.placed) << c.what;
    if (c.placed) {
      EXPECT_EQ(out, c.expected) << c.what << ": " << out.x << "," << out.y << " " << out.w << "x" << out.h;
    }
  }
}

}  // namespace

#include "platform/device/web_view.h"

#include <algorithm>

#include "platform/host/host.h"

namespace Platform {

namespace {
WebView::Factory& FactorySlot() {
  static WebView::Factory factory;
  return factory;
}
}  // namespace

bool PlaceOverGameWindow(const DesktopBox& game, int pixels_w, int pixels_h, const WebViewMargins& m,
                         DesktopBox& out) {
  if (game.w <= 0 || game.h <= 0) return false;
  // Without a surface size, one pixel counts as one desktop unit.
  if (pixels_w <= 0 || pixels_h <= 0) {
    pixels_w = game.w;
    pixels_h = game.h;
  }
  // Rounded from the pixel edges so the left and right (top and bottom) margins scale alike.
  auto scale = [](int v, int units, int pixels) {
    return static_cast<int>((static_cast<long long>(v) * units + pixels / 2) / pixels);
  };
  // The right edge is scaled as a position, then subtracted. For 500 units and 1000 pixels, a
  // right margin of 101 puts the edge at 899, which scales to 450 and leaves 50.
  const int left = scale(m.left, game.w, pixels_w), right = game.w - scale(pixels_w - m.right, game.w, pixels_w);
  const int top = scale(m.top, game.h, pixels_h), bottom = game.h - scale(pixels_h - m.bottom, game.h, pixels_h);
  const int w = game.w - left - right, h = game.h - top - bottom;
  if (left < 0 || top < 0 || right < 0 || bottom < 0 || w <= 0 || h <= 0) return false;
  out = {game.x + left, game.y + top, w, h};
  return true;
}

bool WebView::NativeAvailable() {
  return WebKitBuilt() && Host::Initialized() && !Host::Headless();
}

std::unique_ptr<WebView> WebView::Create() {
  // The factory's result is returned as it is, even when null.
  if (FactorySlot()) return FactorySlot()();
  if (NativeAvailable()) {
    if (auto view = CreateWebKitView()) return view;
  }
  return std::make_unique<RecordingWebView>();
}

void WebView::SetFactory(Factory factory) {
  FactorySlot() = std::move(factory);
}

std::vector<RecordingWebView*>& RecordingWebView::Made() {
  static std::vector<RecordingWebView*> made;
  return made;
}

RecordingWebView::RecordingWebView() {
  Made().push_back(this);
}

RecordingWebView::~RecordingWebView() {
  auto& made = Made();
  made.erase(std::remove(made.begin(), made.end(), this), made.end());
}

}  // namespace Platform

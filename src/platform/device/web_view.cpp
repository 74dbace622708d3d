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

bool WebView::NativeAvailable() {
  return WebKitBuilt() && Host::Initialized() && !Host::Headless();
}

std::unique_ptr<WebView> WebView::Create() {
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

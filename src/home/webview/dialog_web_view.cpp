/*
 * Presents a web page as a popup dialog with a close button drawn by the game. OpenWebView loads
 * the page through WebViewManager and then opens the dialog; DispIn moves it to Main, the only
 * state in which it takes taps and draws. A tap on the button hides the page and closes the
 * dialog.
 */
#include "home/webview/dialog_web_view.h"

#include "data/sound/se_player.h"
#include "data/ui/popup_system.h"
#include "framework/draw/fig.h"
#include "framework/draw/graphic.h"
#include "framework/input/touch.h"
#include "framework/text/text.h"
#include "home/webview/web_view_manager.h"
#include "platform/host/clock.h"

using Home::WebViewManager;

void DialogWebView::OpenWebView(const std::string& page, std::function<void()> on_end) {
  Instance()->OpenUrl(page);
  StaticOpen(std::move(on_end));
}

void DialogWebView::OpenUrl(std::string_view page) {
  if (WebViewManager::View() == nullptr) WebViewManager::Init();
  WebViewManager::OpenWebView(page);
  // Centred at -37.5 and 1005 high, the page spans y from -540 to 465, which leaves the top 75
  // units to the band.
  WebViewManager::SetRect(0, -37.5f, 1920, 1005);
}

bool DialogWebView::TapClose() {
  // Comparing frame numbers makes the tap expire by itself on the next frame, so nothing has to
  // reset it.
  return HasInstance() && Instance()->tap_close_frame_ == Platform::GetClock().FrameCount();
}

void DialogWebView::OnAttach() {
  WebViewManager::Init();
}

void DialogWebView::DispIn() {
  state_ = State::Main;
  // The queue switched the engine UI input off; the page view needs it.
  Popup::System::SetEventSystem(true);
}

void DialogWebView::UpdateUI() {
  if (state_ != State::Main) return;
  if (Qv::Touch::CheckTap(kCloseX, kCloseY, kCloseW, kCloseH, 0)) tap_close_frame_ = Platform::GetClock().FrameCount();
  if (tap_close_frame_ != Platform::GetClock().FrameCount()) return;
  SePlayer::Play(Id::Se::se002_cancel, 1, 1, false);
  // Leaving Main first stops further taps and drawing while the dialog closes.
  state_ = State::None;
  WebViewManager::CloseWebView();
  Close([this] { SetDone(true); });
}

void DialogWebView::Disp() {
  if (state_ != State::Main) return;
  Qv::Graphic::SetLayer(Qv::Layer::LOADER);
  Qv::Fig::Square::Disp(-960, 475, 1920, 65, Qv::ColorEx(0x202838FFu));
  Qv::Fig::Square::Disp(kCloseX - kCloseW / 2, kCloseY - kCloseH / 2, kCloseW, kCloseH, Qv::ColorEx(0x5070A0FFu));
  Qv::Text::Disp("閉じる", kCloseX, kCloseY, Qv::ColorEx::White);
  Qv::Graphic::SetLayer(Qv::Layer::MAIN);
}

void DialogWebView::DispStop() {
  DialogBase<DialogWebView>::DispStop();
  state_ = State::None;
}

void DialogWebView::OnDestroy() {
  WebViewManager::Destroy();
  DialogBase<DialogWebView>::OnDestroy();
}


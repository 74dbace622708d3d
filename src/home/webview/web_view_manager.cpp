/*
 * Owns one web view on a scene object and decides which addresses it may load and when the user
 * hash goes along. OpenWebView builds and checks the address, arms the hash and calls LoadURL,
 * which uses that permission up. The state is static, so there is one view for the whole program,
 * and it is reached through Holder, which yields null once the scene object is gone. Init must
 * have run before a page can open; after that the holder component pumps the view's messages.
 */
#include "home/webview/web_view_manager.h"

#include <cmath>
#include <vector>

#include "data/settings/server_setting.h"
#include "framework/debug/qv_debug.h"
#include "net/client/network_system.h"
#include "platform/host/host.h"
#include "platform/host/object.h"

namespace Home {

namespace {

// Carries the view; the view goes when its scene object does.
class WebViewHolder : public Platform::Component {
 public:
  std::unique_ptr<Platform::WebView> view = Platform::WebView::Create();
  void Update() override { WebViewManager::Update(); }
  void OnDestroy() override { view.reset(); }
};

WebViewHolder* Holder(Platform::SceneObject* obj) {
  // The raw pointer can outlive its scene, so Alive has to be asked before any member of the
  // object is called.
  if (obj == nullptr || !Platform::SceneObject::Alive(obj) || obj->Destroyed()) return nullptr;
  return obj->Attached<WebViewHolder>();
}

bool PlainAddress(std::string_view url) {
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // Refuses control characters, spaces, DEL, non-ASCII bytes and the backslash, which browsers
    // read as a slash and which would make their idea of the host differ from Origin's.
    if (u <= 0x20 || u >= 0x7F || c == '\\') return false;
  }
  return true;
}

bool LoopbackHost(std::string_view host) {
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace

std::string WebViewManager::Origin(std::string_view url) {
  size_t at = 0;
  if (url.starts_with("https://"))
    at = 8;
  else if (url.starts_with("http://"))
    at = 7;
  else
    return {};
  // The authority ends at the first slash, question mark or hash: host:8443/news keeps host:8443,
  // so the port is part of the origin.
  const size_t end = url.find_first_of("/?#", at);
  const std::string_view authority = url.substr(at, end == std::string_view::npos ? url.size() - at : end - at);
  // Credentials in the authority make the host hard to read for people and parsers alike.
  if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
  return std::string(url.substr(0, at)) + std::string(authority);
}

std::string WebViewManager::PageUrl(std::string_view web_base, std::string_view page) {
  std::string url = std::string(web_base) + std::string(page);
  if (!PlainAddress(url)) return {};
  const std::string base_origin = Origin(web_base);
  // The check runs on the joined text because a page name can extend the host: base "host" without
  // a final slash plus ".other/x" becomes "host.other".
  if (base_origin.empty() || Origin(url) != base_origin) return {};
  return url;
}

bool WebViewManager::MaySendUserHash(std::string_view web_base, std::string_view url) {
  const std::string origin = Origin(url);
  // The empty test comes first, as two unusable addresses would otherwise compare equal.
  if (origin.empty() || origin != Origin(web_base)) return false;
  if (origin.starts_with("https://")) return true;
  // Plain http only to a development server on this machine.
  std::string_view host = std::string_view(origin).substr(7);
  // An IPv6 host contains colons itself, so the port is cut after the bracket: "[::1]:8080"
  // becomes "[::1]", while "localhost:8080" is cut at its colon.
  if (host.starts_with("[")) {
    const size_t close = host.find(']');
    host = host.substr(0, close == std::string_view::npos ? host.size() : close + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return LoopbackHost(host);
}

void WebViewManager::Init() {
  Destroy();
  visible_ = false;
  callback_.clear();
  send_hash_ = false;
  object_ = Platform::SceneObject::Create("WebViewObject");
  object_->Attach<WebViewHolder>();
}

void WebViewManager::Destroy() {
  if (auto* h = Holder(object_)) {
    h->view.reset();
    Platform::SceneObject::Destroy(object_);
  }
  object_ = nullptr;
  visible_ = false;
  send_hash_ = false;
}

Platform::WebView* WebViewManager::View() {
  auto* h = Holder(object_);
  return h != nullptr ? h->view.get() : nullptr;
}

bool WebViewManager::OpenWebView(std::string_view page) {
  const std::string& base = ServerSetting::WebUrl();
  const std::string url = PageUrl(base, page);
  callback_.clear();
  if (url.empty()) {
    Qv::QvDebug::LogWarning("web view: refused page address (%d bytes)", static_cast<int>(page.size()));
    return false;
  }
  Platform::WebView* view = View();
  if (view == nullptr) return false;
  visible_ = true;
  view->TakeMessages();  // what an earlier opening left behind is not this page's
  view->SetVisibility(true);
  view->EvaluateJs(kClickScript);
  // Armed only after the address passed PageUrl; LoadURL clears it again, so a later direct
  // LoadURL sends no hash.
  send_hash_ = true;
  LoadURL(url);
  return true;
}

void WebViewManager::LoadURL(const std::string& url) {
  url_ = url;
  Platform::WebView* view = View();
  if (view == nullptr) return;
  std::vector<Platform::WebView::Header> headers;
  if (send_hash_ && MaySendUserHash(ServerSetting::WebUrl(), url))
    headers.emplace_back(kUserHashHeader, Network::System::UserId());
  send_hash_ = false;
  view->LoadUrl(url, headers);
  view->EvaluateJs(kLoadScript);
}

void WebViewManager::CloseWebView() {
  visible_ = false;
  callback_.clear();
  send_hash_ = false;
  if (Platform::WebView* view = View()) view->SetVisibility(false);
}

WebRect WebViewManager::GetScreenRect(int w, int h) {
  WebRect r;
  if (w <= 0 || h <= 0) return r;
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  const float a = W / H, ratio = 1.7777778f;
  // A wider screen gets bars at the sides: 2400 x 1080 gives a width of 1920 at x = 240. Otherwise
  // they go above and below: 1920 x 1440 gives a height of 1080 at y = 180.
  if (a > ratio) {
    r.x = (1 - ratio / a) / 2 * W;
    r.y = 0;
    r.width = ratio / a * W;
    r.height = H;
  } else {
    r.x = 0;
    r.y = (1 - a / ratio) / 2 * H;
    r.width = W;
    r.height = a / ratio * H;
  }
  return r;
}

WebRect WebViewManager::GetScreenRect() {
  return GetScreenRect(Platform::Host::ScreenWidth(), Platform::Host::ScreenHeight());
}

Platform::WebViewMargins WebViewManager::Margins(const WebRect& s, float pos_x, float pos_y, float size_x,
                                                 float size_y) {
  // Scales design units to pixels, then measures inward from each screen edge. Positive pos_y
  // moves the view up, so it shrinks top and grows bottom. On a 1920 x 1080 screen, size 1920 x
  // 1005 at y = -37.5 gives top 37.5 + 37.5 = 75 and bottom 0.
  const float fx = s.width / 1920.0f, fy = s.height / 1080.0f;
  const float w = size_x * fx, h = size_y * fy, px = pos_x * fx, py = pos_y * fy;
  Platform::WebViewMargins m;
  m.left = static_cast<int>(std::trunc(s.x + (s.width - w) / 2 + px));
  m.top = static_cast<int>(std::trunc(s.y + (s.height - h) / 2 - py));
  m.right = static_cast<int>(std::trunc(s.x + (s.width - w) / 2 - px));
  m.bottom = static_cast<int>(std::trunc(s.y + (s.height - h) / 2 + py));
  return m;
}

void WebViewManager::SetRect(float pos_x, float pos_y, float size_x, float size_y) {
  // The screen size is read only here, so after a resize the margins stay as they were until
  // SetRect is called again.
  screen_rect_ = GetScreenRect();
  position_x_ = pos_x;
  position_y_ = pos_y;
  scale_x_ = size_x;
  scale_y_ = size_y;
  if (Platform::WebView* view = View()) view->SetMargins(Margins(screen_rect_, pos_x, pos_y, size_x, size_y));
}

void WebViewManager::Update() {
  Platform::WebView* view = View();
  if (view == nullptr) return;
  view->Update();
  // Only the latest message is kept; nothing acts on it.
  for (auto& m : view->TakeMessages()) callback_ = std::move(m);
}

}  // namespace Home

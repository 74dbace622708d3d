#pragma once
// The one in-game page view of a scene: opens a page of the server's web base with the player's hash
// as a request header, fits the view to a rectangle of the 1920 x 1080 design screen and hides it again.
//
// The hash is a credential: it goes only with the first request of an opening, only to the web base's
// own origin, and only over https (plain http only to a loopback development server). A page name
// that would move the address to another host is refused. What pages post back is stored in CallBack
// and never acted on.

#include <memory>
#include <string>
#include <string_view>

#include "platform/device/web_view.h"

namespace Platform {
class SceneObject;
}

namespace Home {

struct WebRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class WebViewManager {
 public:
  static constexpr const char* kUserHashHeader = "user_hash";
  static constexpr const char* kClickScript =
      "window.addEventListener('load',function(){window.addEventListener('click',function(){"
      "if(window.webkit&&window.webkit.messageHandlers&&window.webkit.messageHandlers.unkai)"
      "window.webkit.messageHandlers.unkai.postMessage('clicked');});});";
  static constexpr const char* kLoadScript =
      "window.addEventListener('load',function(){"
      "if(window.webkit&&window.webkit.messageHandlers&&window.webkit.messageHandlers.unkai)"
      "window.webkit.messageHandlers.unkai.postMessage('OnLoad');});";

  // A new view on a scene object of its own (it ends with the scene). An earlier view is destroyed.
  static void Init();
  // Destroys the view and its object. Safe twice and before Init.
  static void Destroy();
  // False (nothing shown) when the page address is refused.
  static bool OpenWebView(std::string_view page);
  static void LoadURL(const std::string& url);
  static void CloseWebView();
  static void SetRect(float pos_x, float pos_y, float size_x, float size_y);
  // The largest centred 16:9 rectangle of a screen of w x h pixels.
  static WebRect GetScreenRect(int w, int h);
  static WebRect GetScreenRect();
  // The margins SetRect gives the view for a screen rectangle.
  static Platform::WebViewMargins Margins(const WebRect& screen, float pos_x, float pos_y, float size_x,
                                          float size_y);
  // Pumps the view and collects what pages posted (once per frame, from the view's object).
  static void Update();

  // The address of a page of the web base, or "" when the result would leave the base's origin or is
  // not a plain web address.
  static std::string PageUrl(std::string_view web_base, std::string_view page);
  // Whether the hash may go with a request to `url` for the web base `web_base`.
  static bool MaySendUserHash(std::string_view web_base, std::string_view url);
  // scheme://host[:port] of an absolute http(s) address; "" when there is none.
  static std::string Origin(std::string_view url);

  static const std::string& Url() { return url_; }
  static const std::string& CallBack() { return callback_; }
  static bool Visiblity() { return visible_; }
  static const WebRect& ScreenRect() { return screen_rect_; }
  static float PositionX() { return position_x_; }
  static float PositionY() { return position_y_; }
  static float ScaleX() { return scale_x_; }
  static float ScaleY() { return scale_y_; }
  // The view of the current scene, or nullptr.
  static Platform::WebView* View();

 private:
  static inline Platform::SceneObject* object_ = nullptr;
  static inline std::string url_;
  static inline std::string callback_;
  static inline bool visible_ = false;
  static inline bool send_hash_ = false;  // armed by OpenWebView for its own first load only
  static inline WebRect screen_rect_;
  static inline float position_x_ = 0, position_y_ = 0, scale_x_ = 0, scale_y_ = 0;
};

}  // namespace Home

#pragma once
// A page view over the game window: loads an address with request headers for that one load, runs page
// scripts, hands over the messages that page scripts post (window.webkit.messageHandlers.unkai or the
// stand-in's Post), and is shown, hidden and placed by four margins in screen pixels from the window's
// edges. The desktop build uses WebKitGTK in a borderless window of its own where the library and a
// display exist; everywhere else (headless runs, tests) a stand-in records every call.
//
// Update() is called once per frame by the owner: the WebKit view pumps its event loop there.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

struct WebViewMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const WebViewMargins&) const = default;
};

// A rectangle on the desktop, in the window system's units (x right, y down).
struct DesktopBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const DesktopBox&) const = default;
};

// Where the page view's own window goes over the game window `game` (desktop units) whose drawing
// surface is `pixels_w` x `pixels_h` pixels (more than the window's units on a high-density screen):
// the margins, in those pixels, scaled to desktop units. False when they leave no room.
bool PlaceOverGameWindow(const DesktopBox& game, int pixels_w, int pixels_h, const WebViewMargins& margins,
                         DesktopBox& out);

class WebView {
 public:
  using Header = std::pair<std::string, std::string>;

  virtual ~WebView() = default;

  // The headers go with this one request only; pages the view opens afterwards do not get them.
  virtual void LoadUrl(const std::string& url, const std::vector<Header>& headers) = 0;
  virtual void EvaluateJs(const std::string& script) = 0;
  virtual void SetMargins(const WebViewMargins& margins) = 0;
  virtual void SetVisibility(bool visible) = 0;
  virtual void Update() {}
  // Messages posted by pages since the last call, oldest first.
  virtual std::vector<std::string> TakeMessages() = 0;

  // A new view: WebKit where it can run, else the recording stand-in. Tests may replace the maker.
  using Factory = std::function<std::unique_ptr<WebView>()>;
  static std::unique_ptr<WebView> Create();
  static void SetFactory(Factory factory);
  // Whether Create makes a real page view here.
  static bool NativeAvailable();
};

// The WebKitGTK view itself, or nullptr where it was not built or GTK cannot start on the display.
std::unique_ptr<WebView> CreateWebKitView();
bool WebKitBuilt();

// Records every call; tests post page messages with Post.
class RecordingWebView : public WebView {
 public:
  struct Load {
    std::string url;
    std::vector<Header> headers;
  };

  void LoadUrl(const std::string& url, const std::vector<Header>& headers) override {
    loads.push_back({url, headers});
  }
  void EvaluateJs(const std::string& script) override { scripts.push_back(script); }
  void SetMargins(const WebViewMargins& m) override {
    margins = m;
    ++margin_calls;
  }
  void SetVisibility(bool v) override {
    visible = v;
    visibility_calls.push_back(v);
  }
  void Update() override { ++updates; }
  std::vector<std::string> TakeMessages() override { return std::exchange(pending_, {}); }

  void Post(std::string message) { pending_.push_back(std::move(message)); }

  std::vector<Load> loads;
  std::vector<std::string> scripts;
  std::vector<bool> visibility_calls;
  WebViewMargins margins;
  int margin_calls = 0;
  bool visible = false;
  int updates = 0;

  // Every stand-in made since the last reset, newest last (tests look at the one a dialog made).
  static std::vector<RecordingWebView*>& Made();
  ~RecordingWebView() override;
  RecordingWebView();

 private:
  std::vector<std::string> pending_;
};

}  // namespace Platform

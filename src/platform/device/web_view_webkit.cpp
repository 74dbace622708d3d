// The desktop page view: WebKitGTK in a borderless GTK window kept over the game window at the
// dialog's margins. GTK runs on the game's thread; its event loop is pumped once per frame from
// Update, so nothing here blocks a frame. Built only where the library was found.

#include <memory>

#include "platform/device/web_view.h"

#ifndef QV_HAVE_WEBKIT

namespace Platform {
bool WebKitBuilt() {
  return false;
}
std::unique_ptr<WebView> CreateWebKitView() {
  return nullptr;
}
}  // namespace Platform

#else

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace Platform {

bool WebKitBuilt() {
  return true;
}

namespace {

bool GtkReady() {
  static int state = 0;  // 0 not tried, 1 ready, -1 failed
  if (state == 0) state = gtk_init_check(nullptr, nullptr) ? 1 : -1;
  return state == 1;
}

// Where the game window is on the desktop, and the pixels of its drawing surface.
bool GameWindowRect(DesktopBox& box, int& pixels_w, int& pixels_h) {
  SDL_Window* win = SDL_GL_GetCurrentWindow();
  if (win == nullptr) return false;
  SDL_GetWindowPosition(win, &box.x, &box.y);
  SDL_GetWindowSize(win, &box.w, &box.h);
  SDL_GL_GetDrawableSize(win, &pixels_w, &pixels_h);
  return box.w > 0 && box.h > 0;
}

class WebKitView : public WebView {
 public:
  WebKitView() {
    window_ = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), TRUE);
    manager_ = webkit_user_content_manager_new();
    g_signal_connect(manager_, "script-message-received::unkai", G_CALLBACK(&WebKitView::OnMessage), this);
    webkit_user_content_manager_register_script_message_handler(manager_, "unkai");
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(manager_));
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  }

  ~WebKitView() override {
    if (window_ != nullptr) gtk_widget_destroy(window_);
    if (manager_ != nullptr) g_object_unref(manager_);
    Pump();
  }

  void LoadUrl(const std::string& url, const std::vector<Header>& headers) override {
    WebKitURIRequest* request = webkit_uri_request_new(url.c_str());
    SoupMessageHeaders* h = webkit_uri_request_get_http_headers(request);
    if (h != nullptr) {
      for (const auto& [name, value] : headers) soup_message_headers_replace(h, name.c_str(), value.c_str());
    }
    webkit_web_view_load_request(view_, request);
    g_object_unref(request);
  }

  void EvaluateJs(const std::string& script) override {
    // Page scripts that wait for the page's load event are added as user scripts, so they survive the
    // load that follows them.
    WebKitUserScript* s = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager_, s);
    webkit_user_script_unref(s);
  }

  void SetMargins(const WebViewMargins& m) override {
    margins_ = m;
    Place();
  }

  void SetVisibility(bool visible) override {
    visible_ = visible;
    if (visible) {
      Place();
      gtk_widget_show_all(window_);
    } else {
      gtk_widget_hide(window_);
      webkit_user_content_manager_remove_all_scripts(manager_);
    }
  }

  void Update() override {
    if (visible_) Place();
    Pump();
  }

  std::vector<std::string> TakeMessages() override { return std::exchange(messages_, {}); }

 private:
  static void Pump() {
    for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
  }

  // Follows the game window: called at every change of the margins and every frame while shown; the
  // window system is told only when the place changed.
  void Place() {
    DesktopBox game, box;
    int pw = 0, ph = 0;
    if (!GameWindowRect(game, pw, ph) || !PlaceOverGameWindow(game, pw, ph, margins_, box)) return;
    if (box == placed_) return;
    placed_ = box;
    gtk_window_move(GTK_WINDOW(window_), box.x, box.y);
    gtk_window_resize(GTK_WINDOW(window_), box.w, box.h);
  }

  static void OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (value == nullptr || !jsc_value_is_string(value)) return;
    char* text = jsc_value_to_string(value);
    static_cast<WebKitView*>(self)->messages_.emplace_back(text != nullptr ? text : "");
    g_free(text);
  }

  GtkWidget* window_ = nullptr;
  WebKitUserContentManager* manager_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebViewMargins margins_;
  DesktopBox placed_{0, 0, -1, -1};
  bool visible_ = false;
  std::vector<std::string> messages_;
};

}  // namespace

std::unique_ptr<WebView> CreateWebKitView() {
  if (!GtkReady()) return nullptr;
  return std::make_unique<WebKitView>();
}

}  // namespace Platform

#endif

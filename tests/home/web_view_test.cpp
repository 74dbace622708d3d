// The page view: its placement on screens of other shapes, the page addresses it accepts, where the
// player's hash may go, and what the dialog does with the view (one per scene, closed by its button).

#include <gtest/gtest.h>

#include "data/popup_test_support.h"
#include "data/settings/server_setting.h"
#include "data/ui/popup_system.h"
#include "data/ui/popup_wrapper.h"
#include "home/webview/dialog_web_view.h"
#include "home/webview/web_view_manager.h"
#include "net/client/network_system.h"
#include "platform/device/web_view.h"

namespace {

using Home::WebViewManager;

// The side that runs out first sets the size, and the rest is split evenly. At 2160x1080 the
// height rules: 1080 * 16 / 9 = 1920 wide, leaving (2160 - 1920) / 2 = 120 at each side. At
// 1440x1080 the width rules: 1440 * 9 / 16 = 810 high, leaving 135 above and below.
TEST(WebViewRect, LargestCentredSixteenByNine) {
  struct Case {
    int w, h;
    float x, y, width, height;
  } cases[] = {
      {2160, 1080, 120, 0, 1920, 1080},
      {1440, 1080, 0, 135, 1440, 810},
      {1920, 1080, 0, 0, 1920, 1080},
      {1280, 720, 0, 0, 1280, 720},
  };
  for (const Case& c : cases) {
    const Home::WebRect r = WebViewManager::GetScreenRect(c.w, c.h);
    EXPECT_NEAR(r.x, c.x, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(r.y, c.y, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(r.width, c.width, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(r.height, c.height, 0.5f) << c.w << "x" << c.h;
  }
}

// The box is given by its centre and size in 1920x1080 design units, with the origin mid-screen
// and y upwards; margins come out as left, top, right, bottom. The top edge is at -37.5 + 1005 / 2
// = 465, so 540 - 465 = 75 stay free above, and the bottom edge at -540 leaves nothing below.
TEST(WebViewRect, DialogMarginsLeaveTheTopBand) {
  const Platform::WebViewMargins full =
      WebViewManager::Margins(WebViewManager::GetScreenRect(1920, 1080), 0, -37.5f, 1920, 1005);
  EXPECT_EQ(full, (Platform::WebViewMargins{0, 75, 0, 0}));
  // A wide screen keeps the bars at the sides outside the page (119.99998 cut toward zero).
  const Platform::WebViewMargins wide =
      WebViewManager::Margins(WebViewManager::GetScreenRect(2160, 1080), 0, -37.5f, 1920, 1005);
  EXPECT_EQ(wide, (Platform::WebViewMargins{119, 75, 119, 0}));
  // An off-centre box: moved right and up by 100 design units.
  const Platform::WebViewMargins box =
      WebViewManager::Margins(WebViewManager::GetScreenRect(1920, 1080), 100, 100, 800, 600);
  // Left is 960 + 100 - 400 = 660, top 540 - 100 - 300 = 140, right 960 - 100 - 400 = 460 and
  // bottom 540 + 100 - 300 = 340.
  EXPECT_EQ(box, (Platform::WebViewMargins{660, 140, 460, 340}));
}

TEST(WebViewAddress, PageNamesStayOnTheWebBase) {
  const std::string base = "https://web.example.com/pages/";
  struct Case {
    const char* page;
    bool accepted;
  } cases[] = {
      {"help.html", true},
      {"gacha.html?id=3", true},
      {"", true},
      {"../other/index.html", true},  // a path, still the same host
      {"@evil.example/x", true},      // after the base's slash this is only a path
      {"a b.html", false},
      {"x\\y", false},
      {"\n", false},
  };
  // PageUrl reports a refusal as an empty string, so an empty page name still has to give a
  // non-empty address.
  for (const Case& c : cases) {
    EXPECT_EQ(!WebViewManager::PageUrl(base, c.page).empty(), c.accepted) << c.page;
  }
  // A base without its final slash: what follows the host could move the page elsewhere.
  EXPECT_EQ(WebViewManager::PageUrl("https://web.example.com", ".evil.example/x"), "");
  // Plain joining would turn the web host into the user info in front of another host; with
  // ":8443" below it would select another port. A leading slash ends the host, which is why
  // "/help.html" is accepted on the same base.
  EXPECT_EQ(WebViewManager::PageUrl("https://web.example.com", "@evil.example/x"), "");
  EXPECT_EQ(WebViewManager::PageUrl("https://web.example.com", ":8443/x"), "");
  EXPECT_EQ(WebViewManager::PageUrl("https://web.example.com", "/help.html"), "https://web.example.com/help.html");
  EXPECT_EQ(WebViewManager::PageUrl("ftp://web.example.com/", "a"), "");
}

// The url has to match the base in scheme, host and port, and the scheme has to be https unless
// the host is this machine. Port 8621 against 8620 is already a different place. The last row only
// starts with the loopback digits, so the host must be compared whole and not by prefix.
TEST(WebViewAddress, HashOnlyOverHttpsOrToThisMachine) {
  struct Case {
    const char* base;
    const char* url;
    bool send;
  } cases[] = {
      {"https://web.example.com/", "https://web.example.com/help.html", true},
      {"https://web.example.com/", "https://other.example.com/help.html", false},
      {"https://web.example.com/", "http://web.example.com/help.html", false},
      {"http://web.example.com/", "http://web.example.com/help.html", false},
      {"http://127.0.0.1:8620/web/", "http://127.0.0.1:8620/web/help.html", true},
      {"http://localhost:9/web/", "http://localhost:9/web/help.html", true},
      {"http://[::1]:9/web/", "http://[::1]:9/web/help.html", true},
      {"http://127.0.0.1:8620/web/", "http://127.0.0.1:8621/web/help.html", false},
      {"http://127.0.0.1.evil.example/", "http://127.0.0.1.evil.example/a", false},
  };
  for (const Case& c : cases) EXPECT_EQ(WebViewManager::MaySendUserHash(c.base, c.url), c.send) << c.url;
}

class WebViewDialog : public UiTest::World {
 protected:
  // The order matters: the base fixture comes up first, the settings object exists before it is
  // given addresses, and the view factory is in place before a test opens a page. The web base
  // ends in a slash, so plain names such as "help.html" can be appended to it.
  void SetUp() override {
    World::SetUp();
    ServerSetting::Create();
    ServerSetting::SetServerEnv(ServerSetting::ServerEnvironment::PRODUCTION);
    ASSERT_TRUE(ServerSetting::ProjectManagerSet("https://api.example.com/", "https://web.example.com/pages/"));
    Network::System::SetUserId("hash-of-the-player");
    Popup::System::Init();
    PopupWrapper::Init();
    // The recording view keeps loads, headers, scripts and margins for the tests to read, instead
    // of showing a page.
    Platform::WebView::SetFactory([] { return std::make_unique<Platform::RecordingWebView>(); });
  }
  // Factory, user id and settings are static state that would otherwise carry over into the next
  // test. The manager lets go of its view before the factory is emptied.
  void TearDownServices() override {
    PopupWrapper::OnDestroy();
    Popup::System::OnDestroy();
    WebViewManager::Destroy();
    Platform::WebView::SetFactory({});
    Network::System::SetUserId("");
    ServerSetting::Destroy();
  }
  // Null when there is no view or when it is not the recording kind, so tests check it before
  // reading from it.
  static Platform::RecordingWebView* View() {
    return dynamic_cast<Platform::RecordingWebView*>(WebViewManager::View());
  }
  void TapClose() {
    Tap({DialogWebView::kCloseX - 10, DialogWebView::kCloseY - 10, 20, 20});
  }
};

TEST_F(WebViewDialog, FirstRequestCarriesTheHashAndPageMessagesAreOnlyStored) {
  DialogWebView::OpenWebView("help.html");
  Frame();
  Platform::RecordingWebView* view = View();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->loads.size(), 1u);
  EXPECT_EQ(view->loads[0].url, "https://web.example.com/pages/help.html");
  ASSERT_EQ(view->loads[0].headers.size(), 1u);
  EXPECT_EQ(view->loads[0].headers[0].first, "user_hash");
  EXPECT_EQ(view->loads[0].headers[0].second, "hash-of-the-player");
  EXPECT_TRUE(view->visible);
  // The margins are those of the full-width box worked out in DialogMarginsLeaveTheTopBand: 75
  // pixels free at the top, none elsewhere.
  EXPECT_EQ(view->margins, (Platform::WebViewMargins{0, 75, 0, 0}));
  EXPECT_EQ(view->scripts.size(), 2u) << "the click and the load script";

  // A later load in the same opening goes without the hash.
  WebViewManager::LoadURL("https://web.example.com/pages/next.html");
  ASSERT_EQ(view->loads.size(), 2u);
  EXPECT_TRUE(view->loads[1].headers.empty());

  // Both messages arrive before the next frame; CallBack() then gives the later one, and neither
  // of them closes the dialog.
  view->Post("clicked");
  view->Post("OnLoad");
  Frame();
  EXPECT_EQ(WebViewManager::CallBack(), "OnLoad");
  EXPECT_TRUE(Popup::System::Active()) << "the dialog holds the touch while open";
}

TEST_F(WebViewDialog, CloseButtonHidesTheViewAndEndsTheDialog) {
  DialogWebView::OpenWebView("help.html");
  Frame();
  DialogWebView* dialog = DialogWebView::Instance();
  ASSERT_EQ(dialog->GetState(), DialogWebView::State::Main);
  // Press and release are put in separate frames so that the input code sees both edges. The tap
  // flag lasts for one frame only, hence the check right after the release frame and again one
  // frame later.
  Down(DialogWebView::kCloseX, DialogWebView::kCloseY);
  Frame();
  Up(DialogWebView::kCloseX, DialogWebView::kCloseY);
  Frame();
  EXPECT_TRUE(DialogWebView::TapClose()) << "seen in the frame of the tap";
  Frame();
  EXPECT_FALSE(DialogWebView::TapClose()) << "and by nobody in the next";
  EXPECT_FALSE(View()->visible);
  EXPECT_FALSE(WebViewManager::Visiblity());
  // The dialog outlives the view's hiding by some frames, so its end is waited for and not
  // expected at once.
  EXPECT_TRUE(RunUntil([] { return !Popup::System::Active(); }));
}

// The literal is two backslashes followed by a host. PageUrl refuses any name with a backslash, so
// no load is issued; the view object exists all the same but stays hidden.
TEST_F(WebViewDialog, RefusedPageShowsNothing) {
  DialogWebView::OpenWebView("\\\\evil.example/steal");
  Frame();
  Platform::RecordingWebView* view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->loads.empty());
  EXPECT_FALSE(view->visible);
}

// Page and base agree in scheme, host and port here, so only the plain http to a host other than
// this machine holds the hash back. The page itself is still loaded, without headers.
TEST_F(WebViewDialog, HashNotSentOverPlainHttpToAnotherMachine) {
  ServerSetting::SetServerEnv(ServerSetting::ServerEnvironment::DEVELOP);
  ASSERT_TRUE(ServerSetting::ProjectManagerSet("http://10.1.2.3/", "http://10.1.2.3/web/"));
  DialogWebView::OpenWebView("help.html");
  Frame();
  ASSERT_EQ(View()->loads.size(), 1u);
  EXPECT_TRUE(View()->loads[0].headers.empty());
}

TEST_F(WebViewDialog, OneViewPerSceneAndNoneLeftAfterIt) {
  WebViewManager::Init();
  WebViewManager::Init();
  Frame();
  // Made() covers living views only: two Init calls leave one entry, and the reset below leaves
  // none. View() has to turn null along with it, or callers would keep a pointer to a destroyed
  // object.
  EXPECT_EQ(Platform::RecordingWebView::Made().size(), 1u) << "a new view replaces the old one";
  QvTest::ResetWorld();  // the scene's objects go
  EXPECT_TRUE(Platform::RecordingWebView::Made().empty());
  EXPECT_EQ(WebViewManager::View(), nullptr);
}

}  // namespace

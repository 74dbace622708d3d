/*
 * Checks the debug switches, the log file and the on-screen debug text, branching on
 * QvDebug::kEnabled because these features do nothing when it is false. The switches are static
 * state, and End() puts them back to their defaults. On-screen text takes a fixed path: Disp adds
 * to Pending, Update moves that into Text, and DrawGui hands Text to a draw callback. Without an
 * Update new text stays undrawn, and an Update with nothing new empties it.
 */
#include "framework/debug/qv_debug.h"
#include "framework/debug/debug_disp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "framework/util/file.h"
#include "platform/host/object.h"

namespace {

using Qv::DebugDisp;
using Qv::QvDebug;

TEST(QvDebugTest, QueriesStartWithTheReleaseAnswers) {
  // Another test may have left switches on, so the defaults are restored before they are read.
  QvDebug::End();
  EXPECT_FALSE(QvDebug::IsMainGame());
  EXPECT_FALSE(QvDebug::IsSaveLog());
  EXPECT_FALSE(QvDebug::IsNetwork());
  EXPECT_FALSE(QvDebug::IsAdsLog());
  EXPECT_FALSE(QvDebug::IsObumura());
  EXPECT_TRUE(QvDebug::IsWeb());
  EXPECT_TRUE(QvDebug::IsConsole());
  EXPECT_TRUE(QvDebug::IsConsoleOverlay());
  EXPECT_EQ(QvDebug::GetServer(), Id::Server::DEVELOP);
  EXPECT_EQ(static_cast<int>(QvDebug::GetServer()), 2);
  QvDebug::StartNetwork();
  EXPECT_EQ(QvDebug::IsNetwork(), QvDebug::kEnabled);  // switches only move in development builds
  QvDebug::End();
  EXPECT_FALSE(QvDebug::IsNetwork());
}

class DebugFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A QV_DATA_DIR already in the environment is kept. The fallback is set first so that the path
    // reset and the delete run with it in place.
    if (std::getenv("QV_DATA_DIR") == nullptr) setenv("QV_DATA_DIR", QV_TEST_OUT_DIR "/data", 1);
    Qv::File::ResetPathsForTest();
    QvDebug::DeleteLogFile();
  }
  void TearDown() override { QvDebug::DeleteLogFile(); }
};

TEST_F(DebugFileTest, LogFileAppendsLines) {
  EXPECT_FALSE(QvDebug::ReadLogFile());
  QvDebug::WriteLogFile("first");
  QvDebug::WriteLogFile("n=%d s=%s", 5, "x");
  if constexpr (QvDebug::kEnabled) {
    // The expected text has a space before the 5 that the format string lacks; the overlay's "x=
    // 4" further down shows the same formatting.
    EXPECT_EQ(QvDebug::ReadLogFile().value(), "first\nn= 5 s=x\n");
    QvDebug::DeleteLogFile();
    EXPECT_FALSE(QvDebug::ReadLogFile());
  } else {
    EXPECT_FALSE(QvDebug::ReadLogFile());
  }
  // Logging and assertions never fail or throw, whatever the arguments.
  QvDebug::Log("plain");
  QvDebug::Log("%d %s", 1, "two");
  QvDebug::LogValue("v", Platform::Vector3{1, 2, 3});
  QvDebug::LogValue("m", Platform::Matrix4x4::Identity());
  QvDebug::LogWarning("w %f", 1.5f);
  QvDebug::LogError("e");
  QvDebug::Assert("holds", true);
  QvDebug::Assert("broken %d", false, 7);
}

class DebugDispTest : public ::testing::Test {
 protected:
  // The overlay's owner is persistent, so the object world is emptied here to keep it from
  // outliving the test.
  void TearDown() override { Platform::ObjectWorld::DestroyAll(); }
};

TEST_F(DebugDispTest, LayoutFollowsScreenHeight) {
  struct Case {
    int w, h, font, a;
  };
  // The values fit font = height / 32 rounded down and offset = font / 8 but at least 1: 1080
  // gives 33 and 4, 200 gives 6 and 1. Heights 255 and 256 lie on either side of the step from 7
  // to 8.
  const Case cases[] = {
      {1920, 1080, 33, 4}, {200, 200, 6, 1}, {640, 255, 7, 1}, {640, 256, 8, 1}, {1280, 720, 22, 2}};
  DebugDisp d;
  for (const auto& c : cases) {
    d.Layout(c.w, c.h);
    EXPECT_EQ(d.FontSize(), c.font) << c.h;
    EXPECT_EQ(d.TextRect(), Qv::Rect(c.a, c.a, c.w, c.h)) << c.h;
    const float a = static_cast<float>(c.a);
    // The cells of a 3 by 3 grid with step a, without the middle one (a, a), which is TextRect;
    // the copies therefore ring the text.
    const float want[8][2] = {{0, 0},     {a, 0},     {2 * a, 0}, {0, a},
                              {2 * a, a}, {0, 2 * a}, {a, 2 * a}, {2 * a, 2 * a}};
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(d.OutlineRects()[i], Qv::Rect(want[i][0], want[i][1], c.w, c.h)) << c.h << " " << i;
    }
  }
}

TEST_F(DebugDispTest, TextIsShownTheFrameAfterAndMustBeResubmitted) {
  DebugDisp::Disp("fps 60");
  DebugDisp::Disp("obj 3");
  if constexpr (!QvDebug::kEnabled) {
    EXPECT_EQ(DebugDisp::Instance(), nullptr);
    return;
  }
  DebugDisp* d = DebugDisp::Instance();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->Owner(), nullptr);
  EXPECT_EQ(d->Owner()->Name(), "DebugSystem");
  EXPECT_TRUE(d->Owner()->Persistent());
  EXPECT_EQ(d->Pending(), "fps 60\nobj 3\n");
  EXPECT_EQ(d->Text(), "");

  std::vector<std::pair<std::string, Qv::ColorEx>> drawn;
  auto draw = [&](std::string_view t, const Qv::Rect&, Qv::ColorEx c, int) { drawn.emplace_back(t, c); };
  DebugDisp::DrawGui(draw);
  EXPECT_TRUE(drawn.empty());

  d->Update();
  DebugDisp::DrawGui(draw);
  // Eight black outline copies come first, so the white text drawn last lies on top.
  ASSERT_EQ(drawn.size(), 9u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(drawn[i].second, Qv::ColorEx::Black);
  EXPECT_EQ(drawn[8].second, Qv::ColorEx::White);
  EXPECT_EQ(drawn[8].first, "fps 60\nobj 3\n");

  d->Update();  // nothing submitted this frame
  drawn.clear();
  DebugDisp::DrawGui(draw);
  EXPECT_TRUE(drawn.empty());

  QvDebug::Disp("x=%d", 4);
  QvDebug::DispValue("speed", 1.5f);
  EXPECT_EQ(d->Pending(), "x= 4\nspeed = 1.500000\n");
  EXPECT_EQ(DebugDisp::Instance(), d);  // one overlay
}

}  // namespace

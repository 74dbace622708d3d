// Side bars on wide screens: the package picture beside the design area only when wider than 16:9.

#include "app/start/screen_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app_test_support.h"
#include "framework/draw/graphic.h"
#include "framework/draw/offscreen.h"
#include "framework/core/sys.h"

namespace {

// Checks when the side bars get a picture, first by the ratio alone and then with a host brought
// up at several sizes. Each case starts the host and the world before Init, and notes the plain
// bar's rectangle in between, to compare with afterwards. The bar texture is state shared by the
// process, so it is cleared between sizes and again in teardown.
TEST(ScreenUtilRatio, OnlyScreensWiderThanSixteenByNineCount) {
  struct Case {
    int w, h;
    bool wide;
  };
  // Exactly 16:9 is not wide, and one more pixel is: 1921 by 1080 counts, 1920 by 1080 does not. A
  // side of zero gives false.
  const Case cases[] = {
      {2160, 1080, true},  {2340, 1080, true},  {1921, 1080, true}, {1920, 1080, false}, {1280, 720, false},
      {1440, 1080, false}, {1080, 1920, false}, {0, 1080, false},   {1920, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenUtil::IsWide(c.w, c.h), c.wide) << c.w << "x" << c.h;
}

class ScreenUtilTest : public ::testing::Test {
 protected:
  void Bring(int w, int h) {
    ASSERT_TRUE(QvTest::StartHeadlessHost(w, h)) << Platform::Host::Error();
    QvTest::ResetWorld();
    Qv::Sys::SetEntry({});
    Qv::Sys::Create();
  }
  void TearDown() override {
    Qv::Offscreen::SetTexture(nullptr, nullptr);
    QvTest::ResetWorld();
    AppTest::ClearPackage();
    // A case may have left the host at another size, so the default one is restored for the tests
    // that follow.
    ASSERT_TRUE(QvTest::StartHeadlessHost());
  }
};

TEST_F(ScreenUtilTest, WideScreensGetTheSideTextureOnBothSides) {
  struct Case {
    int w, h;
    bool textured;
  };
  const Case cases[] = {{2160, 1080, true}, {2340, 1080, true}, {1920, 1080, false}, {1440, 1080, false}};
  AppTest::WritePackage("screen_util");
  for (const Case& c : cases) {
    Bring(c.w, c.h);
    const Qv::Rect black1 = Qv::Offscreen::Rect1();
    ScreenUtil::Init();
    EXPECT_EQ(ScreenUtil::TextureSet(), c.textured) << c.w << "x" << c.h;
    EXPECT_FALSE(ScreenUtil::iPhoneX());
    EXPECT_EQ(ScreenUtil::Active(), Qv::Offscreen::Active());
    if (c.textured) {
      const float tw = static_cast<float>(AppEntryContent::kSideTextureWidth);
      // The design area runs from -960 to 960, so the left bar starts one texture width further
      // out and the right bar starts at 960.
      EXPECT_EQ(Qv::Offscreen::Rect1(), Qv::Rect(-960.0f - tw, -540.0f, tw, 1080.0f)) << c.w;
      EXPECT_EQ(Qv::Offscreen::Rect2(), Qv::Rect(960.0f, -540.0f, tw, 1080.0f)) << c.w;
    } else {
      EXPECT_EQ(Qv::Offscreen::Rect1(), black1) << c.w << "x" << c.h << " keeps its plain bars";
    }
    // Otherwise the next size could show this one's texture.
    Qv::Offscreen::SetTexture(nullptr, nullptr);
  }
}

TEST_F(ScreenUtilTest, AMissingOrBrokenPictureLeavesThePlainBars) {
  struct Case {
    const char* what;
    bool write_garbage;
  };
  // Both rows use a wide screen, so only the state of the picture can keep the bars plain.
  for (const Case c : {Case{"missing", false}, Case{"not a picture", true}}) {
    const std::string dir =
        AppTest::WritePackage(std::string("screen_util_bad_") + (c.write_garbage ? "g" : "m"), false);
    if (c.write_garbage) {
      std::filesystem::create_directories(dir + "/Tex");
      std::ofstream(AppEntryContent::SideTexturePath(dir), std::ios::binary) << "this is no png";
    }
    Bring(2160, 1080);
    const Qv::Rect black1 = Qv::Offscreen::Rect1();
    ScreenUtil::Init();
    EXPECT_FALSE(ScreenUtil::TextureSet()) << c.what;
    EXPECT_EQ(Qv::Offscreen::Rect1(), black1) << c.what;
    EXPECT_TRUE(Qv::Offscreen::Active()) << c.what;
  }
}

}  // namespace

/*
 * Pins down the amount formatting and the canvas scaling with tables of input and expected result,
 * one pass per row. Plain grouping keeps the sign and takes the full 64-bit range, while the
 * header's version clamps to 0 through 999,999,999 before grouping.
 */
#include "home/common/amount_text.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "home/common/canvas_scaler.h"
#include "home/header/header.h"

namespace {

TEST(AmountTextTest, ThousandsGroupsByThree) {
  struct Case {
    int64_t n;
    const char* text;
  };
  for (const Case c : {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1,000"},
                       Case{1234567, "1,234,567"}, Case{-1000, "-1,000"}, Case{-12, "-12"},
                       Case{INT64_MIN, "-9,223,372,036,854,775,808"}}) {
    EXPECT_EQ(HomeAmount::Thousands(c.n), c.text) << c.n;
  }
}

TEST(AmountTextTest, HeaderAmountsAreCappedAtTheDisplayMaximum) {
  struct Case {
    int64_t n;
    const char* text;
  };
  for (const Case c : {Case{0, "0"}, Case{1234567, "1,234,567"}, Case{999999999, "999,999,999"},
                       Case{1000000000, "999,999,999"}, Case{INT32_MAX, "999,999,999"}, Case{-5, "0"}}) {
    EXPECT_EQ(HeaderAmountText(c.n), c.text) << c.n;
  }
}

TEST(CanvasScalerTest, MatchesTheWidthUpTo16By9AndTheHeightBeyond) {
  struct Case {
    int w, h;
    float match, scale;
  };
  // The reference is 1920 x 1080. 1024 x 768 is narrower than 16:9, so match is 0 and the scale is
  // 1024 / 1920; 2340 x 1080 is wider, so match is 1 and the scale is 1080 / 1080 = 1.
  for (const Case c : {Case{1920, 1080, 0, 1.0f}, Case{1280, 720, 0, 1280.0f / 1920}, Case{2340, 1080, 1, 1.0f},
                       Case{2400, 1080, 1, 1.0f}, Case{1024, 768, 0, 1024.0f / 1920}, Case{3840, 1080, 1, 1.0f}}) {
    EXPECT_EQ(CanvasMatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(CanvasScaleFor(c.w, c.h), c.scale) << c.w << "x" << c.h;
  }
  // An empty canvas has no ratio to take, so the scale falls back to 1.
  EXPECT_FLOAT_EQ(CanvasScaleFor(0, 0), 1.0f);
}

}  // namespace

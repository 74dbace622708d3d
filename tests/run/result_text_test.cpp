// The distance text shared by the HUD, the result and the profile; the bonus factor; placeholders.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/util/text_format.h"
#include "run/ui/retry.h"

namespace {

TEST(ResultTextTest, DistanceInHundredthsWithTwoDecimals) {
  struct Case {
    uint64_t num;
    const char* text;
  } cases[] = {
      {12345, "123.45"}, {5, "0.05"}, {0, "0.00"}, {100, "1.00"}, {99, "0.99"}, {1000, "10.00"},
      {UINT64_MAX, "184467440737095516.15"},  // all 20 digits kept
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Retry::GetDistString(c.num), c.text);
    char buf[Retry::DIST_STRING_MAX];
    EXPECT_EQ(Retry::GetDistString(c.num, buf), c.text);
  }
}

TEST(ResultTextTest, BonusFactorInGeneralFormat) {
  struct Case {
    int percent;
    const char* text;
  } cases[] = {{50, "1.5"}, {100, "2"}, {0, "1"}, {25, "1.25"}, {33, "1.33"}};
  for (const Case& c : cases) EXPECT_EQ(Retry::MagniText(c.percent), c.text) << c.percent;
}

TEST(ResultTextTest, NumberedPlaceholdersAndNothingElse) {
  struct Case {
    const char* format;
    const char* expect;
  } cases[] = {
      {"{0} 走った", "12.34 走った"},
      {"%s %d {0}%", "%s %d 12.34%"},  // a percent sign is only a character
      {"{1}{0}", "{1}12.34"},          // no argument for {1}: left as written
      {"{0", "{0"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QvUtil::FormatText(c.format, {"12.34"}), c.expect) << c.format;
}

}  // namespace

/*
 * Checks the frame that carries a request: it is made for a hash, a record is enciphered into its
 * body, and its fields are written out as a form. SetBody works with the frame's iv, so a resend
 * that keeps the iv produces the same body text. The form escaping and the date text are also
 * checked alone with fixed inputs. The date depends on the process time zone, which a scoped
 * helper swaps and puts back.
 */
#include "net/wire/common_send_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "net/client/web_utility.h"
#include "net/wire/form_encoding.h"

namespace {

using Network::Api;

TEST(CommonSendData, NewFrameHasHashDateIvAndRetryZero) {
  const Api::CommonSendData frame = Api::CommonSendData::Make("abc123");
  EXPECT_EQ(frame.hash, "abc123");
  EXPECT_EQ(frame.retry, 0);
  // 17 digits: year 4, month, day, hour, minute and second 2 each, milliseconds 3.
  ASSERT_EQ(frame.date.size(), 17u);
  for (const char c : frame.date) EXPECT_TRUE(c >= '0' && c <= '9') << frame.date;
  EXPECT_EQ(frame.iv.size(), 32u);
  EXPECT_NE(frame.iv, Api::CommonSendData::Make("abc123").iv);
}

TEST(CommonSendData, FormFieldsInOrderWithRetryAsDecimal) {
  Api::CommonSendData frame;
  frame.iv = "0123456789abcdefghijABCDEFGHIJxy";
  frame.hash = "";
  frame.date = "20240305070809045";
  frame.retry = 2;
  // Holds the three Base64 characters that a form must escape: + becomes %2B, / becomes %2F and =
  // becomes %3D.
  frame.body = "a+b/c==";
  const auto fields = frame.FormFields();
  ASSERT_EQ(fields.size(), 5u);
  const char* names[] = {"iv", "hash", "date", "retry", "body"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(fields[i].first, names[i]);
  EXPECT_EQ(fields[3].second, "2");
  EXPECT_EQ(frame.FormBody(),
            "iv=0123456789abcdefghijABCDEFGHIJxy&hash=&date=20240305070809045&retry=2&body=a%2Bb%2Fc%3D%3D");
}

// 0x90 is an empty MessagePack array. Its Base64 is 4 characters, padded to one 32-byte cipher
// block, and 32 bytes are 44 characters in Base64.
TEST(CommonSendData, EmptySendRecordPosts44CharacterBody) {
  Api::CommonSendData frame = Api::CommonSendData::Make("");
  ASSERT_EQ(frame.SetBody(std::vector<uint8_t>{0x90}, AESManager::AESType::NORMAL), AESManager::Error::NONE);
  EXPECT_EQ(frame.body.size(), 44u);
  const std::string before = frame.body;
  frame.retry = 1;  // a resend keeps the iv, so the body text is the same
  ASSERT_EQ(frame.SetBody(std::vector<uint8_t>{0x90}, AESManager::AESType::NORMAL), AESManager::Error::NONE);
  EXPECT_EQ(frame.body, before);
}

TEST(FormEncoding, EscapesEverythingButUnreserved) {
  EXPECT_EQ(Network::Wire::FormUrlEncode("Az09-_.~"), "Az09-_.~");
  EXPECT_EQ(Network::Wire::FormUrlEncode("a b+c/d=e&f"), "a+b%2Bc%2Fd%3De%26f");
  EXPECT_EQ(Network::Wire::FormUrlEncode("雲"), "%E9%9B%B2");
}

// Sets TZ for one scope. The environment belongs to the whole process, so no other thread should
// read local time meanwhile.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) {
    // Copied into a string, because the pointer from getenv may not outlive the setenv below.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~TimeZone() {
    if (old_.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", old_.c_str(), 1);
    }
    tzset();
  }

 private:
  std::string old_;
};

TEST(WebUtility, DateStringIsLocalTimeWithMilliseconds) {
  // 2024-03-05 07:08:09.045 UTC
  const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1709622489045LL));
  {
    TimeZone utc("UTC0");
    EXPECT_EQ(WebUtility::GetDateString(when), "20240305070809045");
  }
  {
    // POSIX counts offsets westward, so JST-9 is nine hours ahead of UTC: 07:08 becomes 16:08.
    TimeZone jst("JST-9");
    EXPECT_EQ(WebUtility::GetDateString(when), "20240305160809045");
  }
  {
    TimeZone utc("UTC0");
    // The last millisecond of 2023: rounding up instead of cutting off would show the next year.
    const auto late = std::chrono::system_clock::time_point(std::chrono::milliseconds(1704067199999LL));
    EXPECT_EQ(WebUtility::GetDateString(late), "20231231235959999");
  }
}

}  // namespace

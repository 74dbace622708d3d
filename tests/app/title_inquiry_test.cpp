/*
 * Checks how the inquiry address is built and which addresses are passed on to be opened. The two
 * table tests call Inquery::BuildUrl and Platform::OpenUrl::Open directly and need no host. The
 * fixture tests run the whole path: the master text with id 2 gives the base, the player gives the
 * id and name, and Inquery::Open passes the result to OpenUrl, which records it. That record
 * outlives a single test, so the tests that read it reset it before and after.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/title/inquiry.h"
#include "data/master/master_data.h"
#include "net/user/player_data.h"
#include "net/user/user_data.h"
#include "platform/device/open_url.h"
#include "title_test_support.h"

namespace {

// "雲海疾駆 RUN" percent-encoded in UTF-8 as a query value.
constexpr const char* kTitleEncoded = "%E9%9B%B2%E6%B5%B7%E7%96%BE%E9%A7%86%20RUN";

struct UrlCase {
  const char* base;
  const char* qv_id;
  const char* name;
  // nullopt means the base was refused, which is a different result from an empty string.
  std::optional<std::string> expected;
};

TEST(InquiryUrlTest, BuildsTheQueryValueByValue) {
  // A std::string because the rows join literals to it with +, which two char pointers can't do.
  const std::string t = kTitleEncoded;
  const UrlCase cases[] = {
      // Before the first login both values are empty.
      {"https://s.example.com/inq", "", "", "https://s.example.com/inq?qvid=&name=&game_title=" + t},
      {"https://s.example.com/inq", "QV12ab", "Luna",
       "https://s.example.com/inq?qvid=QV12ab&name=Luna&game_title=" + t},
      // Characters that would split or end the query arrive inside the one value.
      {"https://s.example.com/inq", "A&B", "a&b=c#d e",
       "https://s.example.com/inq?qvid=A%26B&name=a%26b%3Dc%23d%20e&game_title=" + t},
      {"https://s.example.com/inq", "", "ルナ",
       "https://s.example.com/inq?qvid=&name=%E3%83%AB%E3%83%8A&game_title=" + t},
      {"https://s.example.com/inq", "", "100%",
       "https://s.example.com/inq?qvid=&name=100%25&game_title=" + t},
      // The base itself is normalised: a space and non-ASCII letters become %XX.
      {"http://s.example.com/お問い合わせ form", "", "",
       "http://s.example.com/"
       "%E3%81%8A%E5%95%8F%E3%81%84%E5%90%88%E3%82%8F%E3%81%9B%20form?qvid=&name=&game_title=" +
           t},
      // Not an absolute address: nothing to open.
      {"", "", "", std::nullopt},
      {"/inquiry", "", "", std::nullopt},
      {"support.example.com/inq", "", "", std::nullopt},
      {"https://", "", "", std::nullopt},
      {"https:///path", "", "", std::nullopt},
      {"1http://x.example.com", "", "", std::nullopt},
  };
  for (const UrlCase& c : cases) {
    // Five rows share one base, so the trace alone doesn't single out a row; the expected value
    // printed on a failure does.
    SCOPED_TRACE(c.base);
    EXPECT_EQ(Inquery::BuildUrl(c.base, c.qv_id, c.name), c.expected);
  }
}

// The scheme is matched in lower case only, as the last row shows.
TEST(OpenUrlTest, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool accepted;
  };
  const Case cases[] = {
      {"https://s.example.com/a?b=c", true},
      {"http://s.example.com", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://s.example.com/", false},
      {"https://", false},
      {"https:///x", false},
      {"https://s.example.com/a b", false},           // a space would split a command line
      {"https://s.example.com/\n--flag", false},      // control characters
      {"https://s.example.com/\xE3\x81\x82", false},  // raw non-ASCII must come encoded
      {"HTTPS://s.example.com", false},
  };
  Platform::OpenUrl::ResetForTest();
  // Running total of accepted rows. It reaches 2 after the second row and must stay there through
  // the nine refused ones, so a refused address that was still counted fails at its own row.
  int accepted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Platform::OpenUrl::Open(c.url), c.accepted);
    if (c.accepted) {
      ++accepted;
      EXPECT_EQ(Platform::OpenUrl::LastUrl(), c.url);
    }
    EXPECT_EQ(Platform::OpenUrl::OpenCount(), accepted);
  }
  Platform::OpenUrl::ResetForTest();
}

class InquiryOpenTest : public TitleTest::Fixture {
 protected:
  void SetUp() override {
    TitleTest::Fixture::SetUp();
    UserData::Init();
    Platform::OpenUrl::ResetForTest();
  }
  // Undoes SetUp in reverse: the user data goes while the base fixture's services are still up.
  void TearDown() override {
    UserData::OnDestroy();
    Platform::OpenUrl::ResetForTest();
    TitleTest::Fixture::TearDown();
  }
};

TEST_F(InquiryOpenTest, EachOpenBuildsTheAddressAfreshFromThePlayer) {
  Inquery* inq = Inquery::Create();
  EXPECT_EQ(inq->Owner()->Name(), "Inquery");
  inq->Open();
  EXPECT_EQ(Platform::OpenUrl::OpenCount(), 1);
  EXPECT_EQ(Platform::OpenUrl::LastUrl(),
            std::string("https://support.example.com/inquiry?qvid=&name=&game_title=") + kTitleEncoded);

  // Changed after the first Open on the same object, so an address kept from creation or from the
  // first call would fail below. The space in the name must arrive as %20, not as a plus sign.
  UserData::Player()->QvID = "QV9";
  UserData::Player()->ChangeUserName("a b");
  inq->Open();
  EXPECT_EQ(Platform::OpenUrl::OpenCount(), 2);
  EXPECT_EQ(
      Platform::OpenUrl::LastUrl(),
      std::string("https://support.example.com/inquiry?qvid=QV9&name=a%20b&game_title=") + kTitleEncoded);
  EXPECT_EQ(inq->LastUrl(), Platform::OpenUrl::LastUrl());
}

TEST_F(InquiryOpenTest, ABrokenAddressOpensNothing) {
  // The base fixture has already loaded a table with a usable address; it is dropped so that id 2
  // now yields a text with no scheme or host.
  MasterData::OnDestroy();
  ASSERT_TRUE(MasterData::InitForTest(R"({"TextSystem":[{"id":2,"ja":"inquiry.html","en":"x"}]})",
                                      Platform::SystemLanguage::JAPANESE));
  Inquery* inq = Inquery::Create();
  inq->Open();
  EXPECT_EQ(Platform::OpenUrl::OpenCount(), 0);
  EXPECT_TRUE(inq->LastUrl().empty());
}

}  // namespace

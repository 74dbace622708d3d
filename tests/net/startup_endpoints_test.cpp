// The start-up endpoints: project lookup and version check, over the loopback server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api_test_server.h"
#include "net/endpoints/api_project_url.h"
#include "net/endpoints/api_version_check.h"
#include "net/user/player_data.h"
#include "net/wire/generated_resolver.h"

namespace {

using namespace NetTest;
using Network::Api;
using Network::ApiCheckVersion;
using Network::ApiGetProjectUrl;

// Exercises the two requests made at start-up, comparing their encoded bodies byte for byte and
// sending them to a loopback server that records each post. A test installs a script for the
// replies, creates the request, then runs frames until it is done and reads its result or the
// recorded posts. The lookup address is held process-wide, so the fixture sets it before a lookup
// is created. Failed requests open a window, which the test has to answer before the same request
// goes out again.
std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
  std::vector<uint8_t> out;
  for (int b : v) out.push_back(static_cast<uint8_t>(b));
  return out;
}
// Adds the bare characters without a MessagePack length header; the caller pushes that byte first.
void Append(std::vector<uint8_t>& out, const std::string& s) {
  out.insert(out.end(), s.begin(), s.end());
}

class StartupEndpointsTest : public NetFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first, then the address gets a "pm/" prefix, so that lookups can
    // be told from other calls by their path.
    NetFixture::SetUp();
    // The lookup address is taken once per process, on first use; every test here sees the same one.
    Network::ServerAddress::SetProjectManagerUrlForTest(Server::Get().Base() + "pm/");
  }
};

// Compares raw bytes because decoding would hide the key order. 0x82 opens a map of two entries,
// and each short string is preceded by 0xA0 plus its length: 0xA7 for the 7 letters of "project",
// 0xA6 for the 6 of "kelmo2".
TEST_F(StartupEndpointsTest, ProjectLookupBodyIsExactlyProjectThenVersion) {
  auto api = Api::Create<ApiGetProjectUrl>(false);
  std::vector<uint8_t> expected = Bytes({0x82, 0xA7});
  Append(expected, "project");
  expected.push_back(0xA6);
  Append(expected, "kelmo2");
  expected.push_back(0xA7);
  Append(expected, "version");
  expected.push_back(0xA3);
  Append(expected, "1.0");
  EXPECT_EQ(api->Body(), expected);
  EXPECT_EQ(api->Method(), "api/get_project_url");
  EXPECT_EQ(api->AesType(), AESManager::AESType::PROJECT_MANAGER);
  EXPECT_TRUE(api->InfinityRetry());
}

TEST_F(StartupEndpointsTest, ProjectLookupGoesToTheLookupAddressTakenAtFirstUse) {
  // Installed before the request is created, so the very first post already meets this script.
  Server::Get().SetScript([](const Posted&) {
    ApiGetProjectUrl::ResultData r;
    r.api_url = "https://api.example/";
    r.web_url = "https://web.example/";
    Reply reply;
    reply.record = Encode(r);
    return reply;
  });
  auto api = Api::Create<ApiGetProjectUrl>(false);
  // RunUntil gives a positive number once the condition holds. The assertion stops the test on a
  // timeout, before a result that never arrived is read.
  ASSERT_GT(RunUntil([&] { return api->Done(); }), 0);
  EXPECT_EQ(api->Result().api_url, "https://api.example/");
  EXPECT_EQ(api->Result().web_url, "https://web.example/");
  EXPECT_EQ(api->Result().result, 0);

  // The settings change; the lookup keeps the address it was first given.
  Network::ServerAddress::SetProjectManagerUrlForTest(Server::Get().Base() + "elsewhere/");
  auto again = Api::Create<ApiGetProjectUrl>(false);
  ASSERT_GT(RunUntil([&] { return again->Done(); }), 0);
  const std::vector<Posted> posted = Server::Get().Requests();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].path, "/pm/api/get_project_url");
  // The second post still goes to /pm/ and not /elsewhere/, which shows that the changed setting
  // was not picked up.
  EXPECT_EQ(posted[1].path, "/pm/api/get_project_url");
  EXPECT_TRUE(posted[0].deciphered);
}

TEST_F(StartupEndpointsTest, ProjectLookupReplyWithoutResultCountsAsOpen) {
  Server::Get().SetScript([](const Posted&) {
    Reply reply;
    // A map with one entry, api_url set to "x". The other two fields are missing, so result has to
    // keep its default of 0 and web_url has to stay without a value.
    reply.record = Bytes({0x81, 0xA7, 'a', 'p', 'i', '_', 'u', 'r', 'l', 0xA1, 'x'});
    return reply;
  });
  auto api = Api::Create<ApiGetProjectUrl>(false);
  ASSERT_GT(RunUntil([&] { return api->Done(); }), 0);
  EXPECT_EQ(api->Result().result, 0);
  EXPECT_EQ(api->Result().api_url, "x");
  EXPECT_FALSE(api->Result().web_url.has_value());
}

struct HashCase {
  const char* name;
  // nullopt means the preference is not written at all before the request is made.
  std::optional<std::string> saved;
};

class VersionCheckHashTest : public StartupEndpointsTest, public ::testing::WithParamInterface<HashCase> {};

TEST_P(VersionCheckHashTest, SendsOsAndTheSavedHashAsAString) {
  // Has to come before Create, because the request takes the saved hash into its body.
  if (GetParam().saved) Platform::Preferences::SetString(PlayerData::kPrefUserId, *GetParam().saved);
  auto api = Api::Create<ApiCheckVersion>(false);
  const auto send = Decode<ApiCheckVersion::SendData>(api->Body());
  EXPECT_EQ(send.os, "Android");
  ASSERT_TRUE(send.hash.has_value());  // "" when none is saved, never nil
  EXPECT_EQ(*send.hash, GetParam().saved.value_or(""));
  // Builds the expected end of the body, which also fixes hash as the last entry of the map.
  std::vector<uint8_t> tail = Bytes({0xA4});
  Append(tail, "hash");
  // value_or returns a temporary; binding it to a const reference keeps it alive to the end of the
  // test.
  const std::string& h = GetParam().saved.value_or("");
  // The one-byte header holds lengths up to 31. The 8 characters of "0123abcd" give 0xA8.
  tail.push_back(static_cast<uint8_t>(0xA0 | h.size()));
  Append(tail, h);
  // Without this check a body shorter than the tail would make the iterator below point before its
  // beginning.
  ASSERT_GE(api->Body().size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), api->Body().end() - static_cast<long>(tail.size())));
  EXPECT_EQ(api->Method(), "sys/check_version");
  EXPECT_EQ(api->AesType(), AESManager::AESType::NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Saved, VersionCheckHashTest,
                         ::testing::Values(HashCase{"none", std::nullopt}, HashCase{"saved", "0123abcd"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupEndpointsTest, BothKeepRetryAtZeroAcrossResends) {
  int served = 0;
  Server::Get().SetScript([&](const Posted&) {
    Reply r;
    // Even counts fail: posts 0 and 2 get a 503, posts 1 and 3 succeed. Each of the two requests
    // thus fails once and is then resent.
    if (served++ % 2 == 0) r.status = 503;
    return r;
  });
  auto lookup = Api::Create<ApiGetProjectUrl>(false);
  ASSERT_GT(RunUntil([&] { return !Windows().empty(); }), 0);
  // Marking the window as done, with its result left alone, lets the request be sent again.
  Windows().back().win->done = true;
  ASSERT_GT(RunUntil([&] { return lookup->Done(); }), 0);
  auto version = Api::Create<ApiCheckVersion>(false);
  // Windows() keeps the one already answered, so the version check's own window is the second
  // entry.
  ASSERT_GT(RunUntil([&] { return Windows().size() == 2; }), 0);
  Windows().back().win->done = true;
  ASSERT_GT(RunUntil([&] { return version->Done(); }), 0);
  const std::vector<Posted> posted = Server::Get().Requests();
  ASSERT_EQ(posted.size(), 4u);
  // at() throws if the field is missing, so the post must carry "retry" and its value must still
  // be "0" on the resend.
  for (const Posted& p : posted) EXPECT_EQ(p.form.at("retry"), "0") << p.path;
  EXPECT_EQ(posted[3].path, "/sys/check_version");
}

// Gives each field a different value, so two swapped keys would show up as a mismatch.
TEST_F(StartupEndpointsTest, VersionReplyKeysAreRead) {
  Server::Get().SetScript([](const Posted&) {
    ApiCheckVersion::ResultData r;
    r.check = 1;
    r.resver = "20";
    r.pkgver = "1.1";
    r.master_version = "m7";
    Reply reply;
    reply.record = Encode(r);
    return reply;
  });
  auto api = Api::Create<ApiCheckVersion>(false);
  ASSERT_GT(RunUntil([&] { return api->Done(); }), 0);
  EXPECT_EQ(api->Result().check, 1);
  EXPECT_EQ(api->Result().resver, "20");
  EXPECT_EQ(api->Result().pkgver, "1.1");
  EXPECT_EQ(api->Result().master_version, "m7");
}

// Looks records up by their type, for both directions of both endpoints. It needs no server, hence
// the plain TEST.
TEST(StartupRecordsTest, EveryRecordHasARegistryRow) {
  using Network::Wire::GeneratedResolverGetFormatterHelper;
  EXPECT_TRUE(GeneratedResolverGetFormatterHelper::Contains(typeid(ApiGetProjectUrl::SendData)));
  EXPECT_TRUE(GeneratedResolverGetFormatterHelper::Contains(typeid(ApiGetProjectUrl::ResultData)));
  EXPECT_TRUE(GeneratedResolverGetFormatterHelper::Contains(typeid(ApiCheckVersion::SendData)));
  EXPECT_TRUE(GeneratedResolverGetFormatterHelper::Contains(typeid(ApiCheckVersion::ResultData)));
}

}  // namespace

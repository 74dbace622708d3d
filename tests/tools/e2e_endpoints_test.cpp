// End to end: every screen's reads (and the collect calls) answered by the development server decode in
// the client at the first try. A reply the client could not read would show the connection-error window
// and be sent again, so each row checks one request per call and no window, then what the reply held.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "e2e_fixture.h"
#include "net/endpoints/api_chara.h"
#include "net/endpoints/api_gacha.h"
#include "net/endpoints/api_home.h"
#include "net/endpoints/api_present.h"
#include "net/endpoints/api_project_url.h"
#include "net/endpoints/api_quest.h"
#include "net/endpoints/api_stage.h"
#include "net/endpoints/api_version_check.h"

namespace {

using namespace Network;

struct Row {
  const char* method;
  std::function<std::shared_ptr<Api>()> make;
  std::function<void(Api&)> check;  // what the decoded reply must hold
};

template <class T, class... Args>
std::function<std::shared_ptr<Api>()> Make(Args... args) {
  return [=] { return Api::Create<T>(args..., false); };
}
template <class T>
std::function<void(Api&)> Check(std::function<void(const typename T::ResultData&)> f) {
  return [f](Api& a) { f(static_cast<T&>(a).Result()); };
}

class E2eEndpointsTest : public E2e::Fixture {};

TEST_F(E2eEndpointsTest, EveryReplyDecodesAtTheFirstTry) {
  ASSERT_FALSE(SignUp("しらべ").empty());
  ASSERT_TRUE(Login());
  const Row rows[] = {
      {ApiCheckVersion::method, Make<ApiCheckVersion>(), Check<ApiCheckVersion>([](const auto& r) {
         EXPECT_EQ(r.resver.value_or(""), E2e::kResourceVersion);
         EXPECT_EQ(r.master_version.value_or(""), E2e::kMasterVersion);
       })},
      {ApiHomeLoad::method, Make<ApiHomeLoad>(),
       Check<ApiHomeLoad>([](const auto& r) { EXPECT_FALSE(r.tickers.empty()); })},
      {ApiUserTitleList::method, Make<ApiUserTitleList>(),
       Check<ApiUserTitleList>([](const auto& r) { EXPECT_EQ(r.title_ids, std::vector<int32_t>{1}); })},
      {ApiGachaList::method, Make<ApiGachaList>(), Check<ApiGachaList>([](const auto& r) {
         ASSERT_EQ(r.gachas.size(), 3u);  // premium, gold and advert
         for (const auto& g : r.gachas) EXPECT_FALSE(g.btns.empty()) << g.id;
       })},
      {ApiStageList::method, Make<ApiStageList>(),
       Check<ApiStageList>([](const auto& r) { EXPECT_EQ(r.stage_ids, std::vector<int32_t>{1}); })},
      {ApiQuestList::method, Make<ApiQuestList>(),
       Check<ApiQuestList>([](const auto& r) { EXPECT_EQ(r.quests.size(), 5u); })},
      {ApiUserPresentList::method, Make<ApiUserPresentList>(), Check<ApiUserPresentList>([](const auto& r) {
         ASSERT_EQ(r.present_boxes.size(), 1u);
         EXPECT_FALSE(r.present_boxes[0].rcvd);
         ASSERT_EQ(r.present_boxes[0].itms.size(), 1u);
       })},
      {ApiPresentReceive::method, Make<ApiPresentReceive>(1), Check<ApiPresentReceive>([](const auto& r) {
         ASSERT_EQ(r.qv_coin.size(), 1u);
         EXPECT_EQ(r.qv_coin[0].free, 400);  // 300 at sign-up and the welcome box's 100
       })},
      {ApiGetQuestRewardAll::method, Make<ApiGetQuestRewardAll>(),
       Check<ApiGetQuestRewardAll>([](const auto& r) { EXPECT_TRUE(r.quest_ids.empty()) << "no run yet"; })},
      {ApiUserCharaList::method, Make<ApiUserCharaList>(),
       Check<ApiUserCharaList>([](const auto& r) { EXPECT_TRUE(r.charas.empty()); })},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.method);
    const int before = server_->Calls(row.method);
    std::shared_ptr<Api> api = row.make();
    bool ended = false;
    WebUtility::ConnectApi(
        api,
        [&](Api& a) {
          ended = true;
          row.check(a);
        },
        nullptr);
    ASSERT_TRUE(RunUntil([&] { return ended || Popup::System::QueuedCount() > 0; }));
    ASSERT_TRUE(ended) << "a window opened instead of the reply";
    EXPECT_EQ(server_->Calls(row.method), before + 1);
    EXPECT_FALSE(api->Error());
  }
}

TEST_F(E2eEndpointsTest, ProjectLookupHandsOverTheServersOwnAddresses) {
  const std::string base = server_->BaseUrl();
  Network::ServerAddress::SetProjectManagerUrlForTest(base);
  // The lookup's address is fixed by its first use in a process (each test runs in its own under ctest).
  if (ApiGetProjectUrl::URL() != base) {
    Network::ServerAddress::SetProjectManagerUrlForTest(std::nullopt);
    GTEST_SKIP() << "the lookup address was fixed earlier in this process";
  }
  bool applied = false;
  Send<ApiGetProjectUrl>([&](ApiGetProjectUrl& lookup) {
    const auto& r = lookup.Result();
    EXPECT_EQ(r.result, 0);
    applied = ServerSetting::ProjectManagerSet(r.api_url.value_or(""), r.web_url.value_or(""));
  });
  Network::ServerAddress::SetProjectManagerUrlForTest(std::nullopt);
  EXPECT_EQ(server_->Calls(ApiGetProjectUrl::method), 1);
  EXPECT_TRUE(applied);
  EXPECT_EQ(ServerSetting::ApiUrl(), base);
  EXPECT_EQ(ServerSetting::WebUrl(), base + "web/");
}

}  // namespace

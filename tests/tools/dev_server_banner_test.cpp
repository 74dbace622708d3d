// The banner pictures the home and gacha replies name exist: the content builder makes them, the server
// serves them under their commit id, and they decode as pictures of their own size; the web pages the
// game opens are served beside them.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/master/id_master.h"
#include "dev_server_peer.h"
#include "net/endpoints/api_account.h"
#include "net/endpoints/api_gacha.h"
#include "net/endpoints/api_home.h"
#include "platform/gfx/png.h"
#include "tools/content/banner_content.h"
#include "tools/content/home2_content.h"

namespace {

using namespace Network;
using DevPeer::Bytes;
using DevPeer::Request;

TEST(DevServerBanners, EveryBannerARepliesNamesIsServedAsAPicture) {
  const char* dir = std::getenv("QV_DATA_DIR");
  const std::filesystem::path root = std::filesystem::path(dir ? dir : QV_TEST_OUT_DIR) / "dev_server_banners";
  std::filesystem::remove_all(root);
  std::string error;
  ASSERT_TRUE(BannerContent::Write((root / "banner").string(), &error)) << error;
  DevServer::Options options;
  options.content_root = root.string();
  auto server = DevPeer::StartServer(options);

  ApiCreate::SendData create;
  create.name = "ばなー";
  Request signup(ApiCreate::method, "", Bytes(create));
  const auto account = DevPeer::Record<ApiCreate::ResultData>(signup.Post(server->Port()), signup);
  ASSERT_TRUE(account && account->hash);

  // (file, commit) as the replies name them.
  std::set<std::pair<std::string, std::string>> named;
  Request home(ApiHomeLoad::method, *account->hash, Bytes(ApiHomeLoad::SendData{}));
  const auto h = DevPeer::Record<ApiHomeLoad::ResultData>(home.Post(server->Port()), home);
  ASSERT_TRUE(h);
  for (const auto& b : h->banners) named.insert({b.image_path.value_or(""), b.commit_oid.value_or("")});
  Request list(ApiGachaList::method, *account->hash, Bytes(ApiGachaList::SendData{}));
  const auto g = DevPeer::Record<ApiGachaList::ResultData>(list.Post(server->Port()), list);
  ASSERT_TRUE(g);
  for (const auto& x : g->gachas) named.insert({x.banner.value_or(""), x.oid.value_or("")});
  Request tutorial(ApiTutorialGachaList::method, *account->hash, Bytes(ApiTutorialGachaList::SendData{}));
  const auto t = DevPeer::Record<ApiTutorialGachaList::ResultData>(tutorial.Post(server->Port()), tutorial);
  ASSERT_TRUE(t);
  for (const auto& x : t->gachas) named.insert({x.banner.value_or(""), x.oid.value_or("")});
  EXPECT_EQ(named.size(), BannerContent::Pictures().size());

  httplib::Client client("127.0.0.1", server->Port());
  for (const auto& [file, commit] : named) {
    SCOPED_TRACE(file);
    ASSERT_FALSE(file.empty());
    ASSERT_FALSE(commit.empty());
    auto res = client.Get(("/banner/" + commit + "/" + file).c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(Platform::DecodePng(reinterpret_cast<const uint8_t*>(res->body.data()), res->body.size(), rgba, w,
                                    h, 4096 * 4096));
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
  }
  server->Stop();
}

TEST(DevServerBanners, PicturesAreTheSameEveryBuildAndCarryTheirName) {
  const auto a = BannerContent::Pictures(), b = BannerContent::Pictures();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(a[i].name);
    EXPECT_EQ(a[i].rgba, b[i].rgba);
    // Some white dots of the label on the picture's own colour.
    size_t white = 0;
    for (size_t p = 0; p < a[i].rgba.size(); p += 4) white += a[i].rgba[p] == 255 && a[i].rgba[p + 1] == 255;
    EXPECT_GT(white, 1000u);
    EXPECT_LT(white, a[i].rgba.size() / 8);
  }
}

}  // namespace

namespace {

// The pages the game opens in its page view (the master texts of help, ranking, the gacha rates and a
// character's profile, and the news) are served under the web folder the server announces, as pages
// with their title; a path that climbs out of the folder is not.
TEST(DevServerWebPages, EveryPageTheGameOpensIsServed) {
  const char* dir = std::getenv("QV_DATA_DIR");
  const std::filesystem::path root = std::filesystem::path(dir ? dir : QV_TEST_OUT_DIR) / "dev_server_web";
  std::filesystem::remove_all(root);
  std::string error;
  ASSERT_TRUE(Home2Content::WriteServer(root.string(), &error)) << error;
  DevServer::Options options;
  options.content_root = root.string();
  auto server = DevPeer::StartServer(options);

  nlohmann::ordered_json texts = nlohmann::ordered_json::array();
  Home2Content::ApplyMasterTexts(texts);
  auto text = [&texts](int id) {
    for (const auto& row : texts)
      if (row.value("id", -1) == id) return row.value("ja", std::string());
    return std::string();
  };
  const std::vector<std::string> pages = {text(static_cast<int>(Id::SYSTEM_TEXT::URL_HELP)),
                                          text(static_cast<int>(Id::SYSTEM_TEXT::URL_RANKING)),
                                          text(static_cast<int>(Id::SYSTEM_TEXT::URL_GACHA)) + "1",
                                          text(static_cast<int>(Id::SYSTEM_TEXT::URL_CHARA)) + "101", "news.html"};
  httplib::Client client("127.0.0.1", server->Port());
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    ASSERT_FALSE(page.empty());
    auto res = client.Get(("/web/" + page).c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->body.find("<h1>"), std::string::npos);
  }
  // A character's page names it and carries its kind's profile line (the profile window shows it).
  auto chara = client.Get("/web/chara.html");
  ASSERT_TRUE(chara);
  EXPECT_NE(chara->body.find("\"6\":[\"ツバメ\",\"ツバメは雲の上を駆ける。\"]"), std::string::npos)
      << chara->body;
  auto climb = client.Get("/web/../master/none");
  EXPECT_TRUE(!climb || climb->status != 200);
  server->Stop();
}

}  // namespace

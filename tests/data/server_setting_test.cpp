// Server environments, the addresses built from them, and the checks on server-given addresses.

#include "data/settings/server_setting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/core/define.h"
#include "platform/io/files.h"

namespace {

using Env = ServerSetting::ServerEnvironment;
using Res = ServerSetting::ResourceEnvironment;

// Addresses depend on environment variables and on the static RES_VERSION, both shared by the
// whole process. The fixture clears the first and restores the second around each test.
class ServerSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before Create, so that variables set in the shell running the tests cannot shape the
    // addresses.
    for (const char* v : kVars) unsetenv(v);
    saved_version_ = Qv::Define::RES_VERSION;
    ServerSetting::Create();
    ASSERT_NE(ServerSetting::Instance(), nullptr);
  }
  void TearDown() override {
    ServerSetting::Destroy();
    for (const char* v : kVars) unsetenv(v);
    Qv::Define::RES_VERSION = saved_version_;
  }
  // A variable that a test sets has to be listed here, or its value would leak into the tests that
  // run after it.
  static constexpr const char* kVars[] = {
      "UNKAI_PROJECT_MANAGER_URL", "UNKAI_API_URL",        "UNKAI_WEB_URL",
      "UNKAI_RESOURCE_URL",        "UNKAI_MASTERDATA_URL", "UNKAI_BANNER_URL",
      "UNKAI_SERVER_ENV",          "UNKAI_RESOURCE_ENV",   "UNKAI_DEV_SERVER_PORT"};
  std::string saved_version_;
};

// Parent of the data folder, without a trailing slash: "/a/data" gives "/a". The LOCAL environment
// expects its Server and MasterData folders there.
std::string Beside() {
  const std::string d = Platform::Files::DataFolder();
  return d.substr(0, d.rfind('/'));
}

TEST_F(ServerSettingTest, DevelopmentBuildStartsOnTheLocalServer) {
#if defined(QV_DEVELOP)
  EXPECT_EQ(ServerSetting::ServerEnv(), Env::PERSONAL);
  EXPECT_EQ(ServerSetting::ResourceEnv(), Res::QV_DEV);
  EXPECT_EQ(ServerSetting::ApiUrl(), "http://127.0.0.1:8620/");
  EXPECT_EQ(ServerSetting::ResourceUrl(),
            "http://127.0.0.1:8620/kelmo2/" + Qv::Define::RES_VERSION + "/Android/");
#else
  EXPECT_EQ(ServerSetting::ServerEnv(), Env::PRODUCTION);
  EXPECT_EQ(ServerSetting::ResourceEnv(), Res::S3);
#endif
  // The slashes on both sides are part of the value, so it can follow the version directly and
  // still close the address.
  EXPECT_EQ(ServerSetting::PlatformFolder(), "/Android/");
  EXPECT_FALSE(ServerSetting::ProjectManagerUrl().empty());
}

TEST_F(ServerSettingTest, ResourceAddressesFollowTheEnvironmentTable) {
  // The version and the master data name are unlike anything else in the addresses, so the
  // expected texts show exactly where each is inserted.
  Qv::Define::RES_VERSION = "7.3";
  ServerSetting::SetMasterData("m42");
  const std::string s3 = "https://assets.unkai-run.example/";
  const std::string dev = "http://127.0.0.1:8620/";
  struct Case {
    Res env;
    std::string resource, master, banner;
  };
  // The environments do not differ evenly. QV_DEV takes just its resources from the local server
  // and shares master data and banners with S3_DEV. LOCAL uses plain folder paths without a
  // version or master data name, and still fetches its banners from the S3_DEV address.
  const Case cases[] = {
      {Res::S3, s3 + "kelmo2/Resource/7.3/Android/", s3 + "kelmo2/MasterData/m42/", s3 + "kelmo2/Banner/"},
      {Res::S3_DEV, s3 + "kelmo2-dev/Resource/7.3/Android/", s3 + "kelmo2-dev/MasterData/m42/",
       s3 + "kelmo2-dev/Banner/"},
      {Res::QV_DEV, dev + "kelmo2/7.3/Android/", s3 + "kelmo2-dev/MasterData/m42/",
       s3 + "kelmo2-dev/Banner/"},
      {Res::LOCAL, Beside() + "/Server/Android/", Beside() + "/MasterData/", s3 + "kelmo2-dev/Banner/"},
  };
  for (const auto& c : cases) {
    ServerSetting::SetResourceEnv(c.env);
    // The addresses are put together here from the environment chosen above, so the call has to
    // follow each change of environment.
    ServerSetting::SetUpRerource();
    EXPECT_EQ(ServerSetting::ResourceUrl(), c.resource) << static_cast<int>(c.env);
    EXPECT_EQ(ServerSetting::MasterDataUrl(), c.master) << static_cast<int>(c.env);
    EXPECT_EQ(ServerSetting::BannerUrl(), c.banner) << static_cast<int>(c.env);
  }
}

TEST_F(ServerSettingTest, MasterDataAddressBeforeTheVersionCheckEndsInTwoSlashes) {
  ServerSetting::SetResourceEnv(Res::S3);
  ServerSetting::SetUp();
  EXPECT_EQ(ServerSetting::MasterData(), "");
  const std::string& m = ServerSetting::MasterDataUrl();
  // With a shorter text the unsigned size() - 2 would wrap round and substr would throw, so the
  // length is asserted first.
  ASSERT_GE(m.size(), 2u);
  // The slash after the MasterData folder and the closing slash meet because no version stands
  // between them yet.
  EXPECT_EQ(m.substr(m.size() - 2), "//");
}

TEST_F(ServerSettingTest, SetUpRerourceLeavesApiAndWebAlone) {
  ServerSetting::SetServerEnv(Env::PRODUCTION);
  ServerSetting::SetUp();
  ASSERT_TRUE(ServerSetting::ProjectManagerSet("https://a.example/api/", "https://a.example/web/"));
  ServerSetting::SetMasterData("v2");
  // A new master data version needs new resource addresses, but this partial rebuild must keep the
  // API and web addresses the server has just given. Calling SetUp here instead would lose them.
  ServerSetting::SetUpRerource();
  EXPECT_EQ(ServerSetting::ApiUrl(), "https://a.example/api/");
  EXPECT_EQ(ServerSetting::WebUrl(), "https://a.example/web/");
  ServerSetting::SetUp();  // a full rebuild goes back to the table
  EXPECT_EQ(ServerSetting::ApiUrl(), "https://api.unkai-run.example/");
}

// The form of an address is checked the same way in every environment; what differs is plain http.
// PRODUCTION and STAGING accept it for loopback hosts alone, PERSONAL and DEVELOP for other hosts
// too.
TEST_F(ServerSettingTest, ServerGivenAddressesAreChecked) {
  struct Case {
    std::string url;
    // Each column stands for two environments: production also covers STAGING, and personal also
    // covers DEVELOP.
    bool production, personal;
  };
  // The scheme is compared without regard to case. The loopback exception needs the whole host to
  // match: 127.0.0.1.evil.example merely starts like loopback and is treated as any other host,
  // and so is the private address 10.0.0.1. A user part, a blank or a line break refuses the
  // address even with https.
  const Case cases[] = {
      {"https://api.example.com/", true, true},
      {"HTTPS://api.example.com/v1/", true, true},
      {"https://api.example.com:8443/", true, true},
      {"http://api.example.com/", false, true},
      // Plain http to loopback stays on the device: every environment, as the HTTP client allows.
      {"http://127.0.0.1:8620/", true, true},
      {"http://localhost:8620/x/", true, true},
      {"http://[::1]:8620/", true, true},
      {"http://127.0.0.1.evil.example/", false, true},
      {"http://10.0.0.1:8620/", false, true},
      {"https://api.example.com", false, false},  // no trailing "/": file names would run into the host
      {"https:///", false, false},
      {"https://user@evil.example/", false, false},
      {"https://api.example.com/a b/", false, false},
      {"https://api.example.com/\n/", false, false},
      {"ftp://api.example.com/", false, false},
      {"javascript:alert(1)//", false, false},
      {"", false, false},
      {"/local/path/", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ServerSetting::CheckServerAddress(c.url, Env::PRODUCTION), c.production) << c.url;
    EXPECT_EQ(ServerSetting::CheckServerAddress(c.url, Env::STAGING), c.production) << c.url;
    EXPECT_EQ(ServerSetting::CheckServerAddress(c.url, Env::PERSONAL), c.personal) << c.url;
    EXPECT_EQ(ServerSetting::CheckServerAddress(c.url, Env::DEVELOP), c.personal) << c.url;
  }
}

TEST_F(ServerSettingTest, ARefusedAddressIsNotApplied) {
  ServerSetting::SetServerEnv(Env::PRODUCTION);
  ServerSetting::SetUp();
  const std::string api = ServerSetting::ApiUrl();
  // The two addresses are judged one by one. False means that at least one was refused, not that
  // nothing changed: the web address is still applied while the API address stays as it was.
  EXPECT_FALSE(ServerSetting::ProjectManagerSet("http://plain.example/", "https://ok.example/web/"));
  EXPECT_EQ(ServerSetting::ApiUrl(), api);
  EXPECT_EQ(ServerSetting::WebUrl(), "https://ok.example/web/");
}

#if defined(QV_DEVELOP)
// Development builds start on PERSONAL, where the local server's plain http is fine.
TEST_F(ServerSettingTest, EnvironmentVariablesOverrideTheBases) {
  // Each variable gets a path of its own, so an override that lands in the wrong address is
  // noticed.
  setenv("UNKAI_PROJECT_MANAGER_URL", "http://127.0.0.1:9/pm/", 1);
  setenv("UNKAI_API_URL", "http://127.0.0.1:9/api/", 1);
  setenv("UNKAI_WEB_URL", "http://127.0.0.1:9/web/", 1);
  setenv("UNKAI_RESOURCE_URL", "http://127.0.0.1:9/res/", 1);
  setenv("UNKAI_MASTERDATA_URL", "http://127.0.0.1:9/md/", 1);
  setenv("UNKAI_BANNER_URL", "http://127.0.0.1:9/bn/", 1);
  Qv::Define::RES_VERSION = "2.0";
  ServerSetting::SetMasterData("abc");
  // Init builds the addresses, so the version and the master data name are set before it; the name
  // survives the call.
  ServerSetting::Init();
  EXPECT_EQ(ServerSetting::ProjectManagerUrl(), "http://127.0.0.1:9/pm/");
  EXPECT_EQ(ServerSetting::ApiUrl(), "http://127.0.0.1:9/api/");
  EXPECT_EQ(ServerSetting::WebUrl(), "http://127.0.0.1:9/web/");
  // The variable replaces just the base: "res/" is followed by "2.0" and "/Android/", and the
  // master data base by "abc/". The other four addresses are used as given.
  EXPECT_EQ(ServerSetting::ResourceUrl(), "http://127.0.0.1:9/res/2.0/Android/");
  EXPECT_EQ(ServerSetting::MasterDataUrl(), "http://127.0.0.1:9/md/abc/");
  EXPECT_EQ(ServerSetting::BannerUrl(), "http://127.0.0.1:9/bn/");
}
#endif

// An address from the environment gets the lookup reply's check; a refused one leaves the built-in one.
TEST_F(ServerSettingTest, EnvironmentOverridesAreCheckedLikeServerAddresses) {
  setenv("UNKAI_SERVER_ENV", "STAGING", 1);  // development builds; a release build is on PRODUCTION
  ServerSetting::Init();
  // A copy, not a reference: the Init calls in the loop rewrite the instance's addresses, and this
  // must keep the built-in ones to compare with.
  const ServerSetting::Url staging = ServerSetting::Instance()->URL;
  Qv::Define::RES_VERSION = "1.0";
  struct Case {
    std::string value;
    bool applied;
  };
  const Case cases[] = {
      {"https://other.example/x/", true},
      {"https://127.0.0.1:9/x/", true},
      {"http://plain.example/x/", false},
      {"http://127.0.0.1:9/x/", true},
      {"http://192.168.0.9:9/x/", false},
      {"javascript:alert(1)//", false},
      {"https://user@evil.example/x/", false},
      {"/etc/", false},
  };
  const char* kAddressVars[] = {"UNKAI_PROJECT_MANAGER_URL", "UNKAI_API_URL",        "UNKAI_WEB_URL",
                                "UNKAI_RESOURCE_URL",        "UNKAI_MASTERDATA_URL", "UNKAI_BANNER_URL"};
  for (const Case& c : cases) {
    for (const char* v : kAddressVars) setenv(v, c.value.c_str(), 1);
    // Init starts from the built-in table each time, so a refused value falls back to that table
    // and not to the address accepted in the row before.
    ServerSetting::Init();
    const ServerSetting::Url& u = ServerSetting::Instance()->URL;
    const std::string& v = c.value;
    EXPECT_EQ(u.PROJECT_MANAGER, c.applied ? v : staging.PROJECT_MANAGER) << v;
    EXPECT_EQ(u.API, c.applied ? v : staging.API) << v;
    EXPECT_EQ(u.WEB, c.applied ? v : staging.WEB) << v;
    EXPECT_EQ(u.RESOURCE, c.applied ? v + "1.0/Android/" : staging.RESOURCE) << v;
    EXPECT_EQ(u.MASTER_DATA, c.applied ? v + "/" : staging.MASTER_DATA) << v;
    EXPECT_EQ(u.BANNER, c.applied ? v : staging.BANNER) << v;
  }
}

#if !defined(QV_DEVELOP)
// A release build reads only the documented settings: no environment switches.
TEST_F(ServerSettingTest, ReleaseBuildIgnoresTheEnvironmentSwitches) {
  // Both are real environment names, so they are ignored because of the build and not because they
  // are unknown.
  setenv("UNKAI_SERVER_ENV", "PERSONAL", 1);
  setenv("UNKAI_RESOURCE_ENV", "LOCAL", 1);
  ServerSetting::Init();
  EXPECT_EQ(ServerSetting::ServerEnv(), Env::PRODUCTION);
  EXPECT_EQ(ServerSetting::ResourceEnv(), Res::S3);
  EXPECT_EQ(ServerSetting::ApiUrl(), "https://api.unkai-run.example/");
}
#endif

#if defined(QV_DEVELOP)
TEST_F(ServerSettingTest, EnvironmentNamesAndDevServerPortComeFromTheEnvironment) {
  setenv("UNKAI_SERVER_ENV", "STAGING", 1);
  setenv("UNKAI_RESOURCE_ENV", "S3_DEV", 1);
  ServerSetting::Init();
  EXPECT_EQ(ServerSetting::ServerEnv(), Env::STAGING);
  EXPECT_EQ(ServerSetting::ResourceEnv(), Res::S3_DEV);

  // The STAGING read a moment ago must not linger: an unknown name leads back to the build's
  // default, PERSONAL, whose API address then shows the new port.
  setenv("UNKAI_SERVER_ENV", "NOPE", 1);
  setenv("UNKAI_DEV_SERVER_PORT", "9123", 1);
  ServerSetting::Init();
  EXPECT_EQ(ServerSetting::ServerEnv(), Env::PERSONAL);  // unknown names keep the default
  EXPECT_EQ(ServerSetting::ApiUrl(), "http://127.0.0.1:9123/");

  // No Init is needed here, since DevServerPort reads the variable when it is called. 99999 is
  // above the highest port number, 65535, so the default is returned.
  setenv("UNKAI_DEV_SERVER_PORT", "99999", 1);
  EXPECT_EQ(ServerSetting::DevServerPort(), ServerSetting::DEFAULT_DEV_SERVER_PORT);
}
#endif

// A plain TEST, because the fixture would create an instance. The first check also makes sure that
// earlier tests have destroyed theirs. Without one, setters are refused and the addresses read as
// empty text.
TEST(ServerSettingNoInstance, OperationsDoNothingWithoutAnInstance) {
  ASSERT_EQ(ServerSetting::Instance(), nullptr);
  ServerSetting::Init();
  ServerSetting::SetUp();
  ServerSetting::SetUpRerource();
  EXPECT_FALSE(ServerSetting::ProjectManagerSet("https://a.example/", "https://b.example/"));
  EXPECT_EQ(ServerSetting::ApiUrl(), "");
  EXPECT_EQ(ServerSetting::ResourceUrl(), "");
}

TEST(ServerSettingCreate, CreateKeepsTheFirstInstance) {
  ServerSetting::Create();
  ServerSetting* first = ServerSetting::Instance();
  // The name serves as a marker: the same pointer shows that no second object was made, and the
  // kept name that the second Create did not reset the first.
  ServerSetting::SetMasterData("kept");
  ServerSetting::Create();
  EXPECT_EQ(ServerSetting::Instance(), first);
  EXPECT_EQ(ServerSetting::MasterData(), "kept");
  // There is no fixture to clean up here, and an instance left behind would break the test that
  // expects none. Instance() is null straight after the call.
  ServerSetting::Destroy();
  EXPECT_EQ(ServerSetting::Instance(), nullptr);
}

}  // namespace

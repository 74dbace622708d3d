// The game's scene table: a request for a name nobody registered is refused (logged, the running scene
// goes on), and every scene name the game's code asks for is in the table, so a new dead end fails here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/start/scenes.h"
#include "framework/core/base_scene.h"
#include "framework/core/scene_manager.h"
#include "framework/core/sys.h"
#include "platform/host/object.h"
#include "platform/host/scenes.h"
#include "support/headless.h"

namespace {

// Scene names the code already asks for whose scenes are still being built. One line per name; remove
// a name in the change that registers its scene (the test fails while a registered name is listed).
const std::set<std::string> kStillToBuild = {
};

// Variables that only carry a scene name from a caller on to the scene manager (the caller's
// argument is what is checked).
const std::set<std::string> kForwarders = {"name", "scene", "next_scene_", "NextScene", "next"};

int g_updates = 0;
class CountingScene : public Qv::BaseScene {
 public:
  void UpdateMain() override { ++g_updates; }
};

class SceneTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QvTest::StartHeadlessHost()) << Platform::Host::Error();
    QvTest::ResetWorld();
    g_updates = 0;
    Platform::Scenes::Register("Counting", [] { Platform::SceneObject::Create("Counting")->Attach<CountingScene>(); });
    Platform::Scenes::LoadNow("Counting");
    Qv::Sys::SetEntry({});
    Qv::Sys::Create();
  }
  void TearDown() override { QvTest::ResetWorld(); }
};

TEST_F(SceneTableTest, UnknownSceneIsRefusedAndTheCurrentSceneGoesOn) {
  QvTest::RunFrames(2);
  const int before = g_updates;
  ASSERT_GT(before, 0);
  testing::internal::CaptureStderr();
  Qv::SceneManager::LoadScene("NoSuchScene");
  const std::string log = testing::internal::GetCapturedStderr();
#if QV_DEVELOP
  // Said in the debug log (release builds have none).
  EXPECT_NE(log.find("NoSuchScene"), std::string::npos) << log;
  EXPECT_NE(log.find("[Error]"), std::string::npos) << log;
#endif
  EXPECT_EQ(Qv::SceneManager::SceneName(), "Counting");
  EXPECT_TRUE(Qv::SceneManager::Run());
  QvTest::RunFrames(30);
  EXPECT_EQ(g_updates, before + 30);
  EXPECT_EQ(Qv::SceneManager::ActiveSceneName(), "Counting");
  // A known name still loads.
  Qv::SceneManager::LoadScene("Counting");
  EXPECT_FALSE(Qv::SceneManager::Run());
}

// Each string a scene request is made with, found in the game's sources: literals given straight to a
// request, and named constants ("X = \"...\"") given to one.
struct Request {
  std::string name;
  std::string where;
};

std::vector<Request> RequestedScenes(std::vector<std::string>& unresolved) {
  namespace fs = std::filesystem;
  const fs::path src = fs::path(QV_TEST_DATA_DIR) / ".." / ".." / "src";
  std::map<std::string, std::string> constants;  // identifier -> literal
  std::vector<std::pair<std::string, std::string>> calls;  // argument text, file
  const std::regex constant(R"re(\b(\w+)(?:\[\])?\s*=\s*"([^"]*)")re");
  const std::regex call(R"re(\b(?:LoadScene|LoadDirect|Leave)\s*\(\s*([^()]*?)\s*\))re");
  const std::regex jump(R"re(\bjump_\s*=\s*([^;]+);)re");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    // The platform and the scene manager define the requests; they make none.
    const std::string rel = fs::relative(entry.path(), src).string();
    if (rel.starts_with("platform/") || rel.starts_with("framework/")) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (std::sregex_iterator it(s.begin(), s.end(), constant), end; it != end; ++it)
      constants[(*it)[1]] = (*it)[2];
    for (const std::regex* re : {&call, &jump}) {
      for (std::sregex_iterator it(s.begin(), s.end(), *re), end; it != end; ++it)
        calls.emplace_back((*it)[1], rel);
    }
  }
  std::vector<Request> out;
  for (const auto& [arg, file] : calls) {
    if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"') {
      out.push_back({arg.substr(1, arg.size() - 2), file});
      continue;
    }
    // A declaration ("const char* scene") or a parameter list is not a request.
    if (arg.empty() || arg.find(' ') != std::string::npos) continue;
    std::string id = arg;
    if (const size_t colon = id.rfind("::"); colon != std::string::npos) id = id.substr(colon + 2);
    if (kForwarders.count(id)) continue;
    if (auto c = constants.find(id); c != constants.end()) {
      out.push_back({c->second, file});
    } else {
      unresolved.push_back(arg + " in " + file);
    }
  }
  return out;
}

TEST(SceneTable, EveryRequestedSceneIsRegistered) {
  QvTest::ResetWorld();
  App::RegisterScenes();
  std::vector<std::string> unresolved;
  const std::vector<Request> requests = RequestedScenes(unresolved);
  EXPECT_TRUE(unresolved.empty()) << "a scene request whose name this test cannot read: " << unresolved.front()
                                  << " (use a literal or a named constant, or list a forwarding variable)";
  std::set<std::string> names;
  for (const Request& r : requests) {
    names.insert(r.name);
    if (kStillToBuild.count(r.name)) continue;
    EXPECT_TRUE(Platform::Scenes::Exists(r.name)) << "\"" << r.name << "\" is asked for in " << r.where
                                                   << " but no scene of that name is registered";
  }
  // The scan sees the requests it must see.
  for (const char* known : {"Title", "Restart", "FullInstall", "_Start_"}) EXPECT_TRUE(names.count(known)) << known;
  for (const std::string& name : kStillToBuild) {
    EXPECT_FALSE(Platform::Scenes::Exists(name)) << "\"" << name << "\" is registered now: take it off the list";
  }
  QvTest::ResetWorld();
}

}  // namespace

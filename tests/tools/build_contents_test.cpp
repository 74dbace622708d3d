// What ships: the game binary of a release build carries none of the development facilities (the debug
// menu and its test account, environment switches, the debug log and display, the
// debug GUI), and a development build carries each of them, so every marker below is a real one.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Marker {
  // A string only that facility's code holds, or the name of its code (a symbol).
  const char* text;
  const char* what;
  // Literals are stored NUL-terminated. A short string the code only builds a std::string from is
  // written into the instructions instead, and names stand inside the symbols' mangled names, so those
  // are looked for anywhere in the bytes.
  bool terminated = true;
};

bool Contains(const std::string& bytes, const Marker& m) {
  return bytes.find(m.terminated ? std::string(m.text) + '\0' : std::string(m.text)) != std::string::npos;
}

TEST(BuildContentsTest, DevelopmentFacilitiesAreInDevelopmentBuildsOnly) {
  std::ifstream in(QV_PLAY_BIN, std::ios::binary);
  ASSERT_TRUE(in) << QV_PLAY_BIN;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 100000u);
  const Marker markers[] = {
      {"DebugSettings", "the debug menu scene"},
      {"TestUser", "the debug menu's test account", false},
      {"UNKAI_SERVER_ENV", "the server environment switch"},
      {"UNKAI_RESOURCE_ENV", "the resource environment switch"},
      {"--debug-menu", "the debug menu's command-line option"},
      {"DrawOverlayText", "the debug display's drawing", false},
      {"debug_log.txt", "the debug log file"},
  };
  for (const Marker& m : markers) {
#if QV_DEVELOP
    EXPECT_TRUE(Contains(bytes, m)) << m.what << " (\"" << m.text << "\") is missing from a development build";
#else
    EXPECT_FALSE(Contains(bytes, m)) << m.what << " (\"" << m.text << "\") is in the release build";
#endif
  }
  // Dear ImGui draws the debug menu; a release build links none of it.
#if QV_DEVELOP
  EXPECT_NE(bytes.find("ImGui"), std::string::npos);
#else
  EXPECT_EQ(bytes.find("ImGui"), std::string::npos);
#endif
}

}  // namespace

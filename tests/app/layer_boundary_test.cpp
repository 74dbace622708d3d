// Only the platform layer sees SDL, GL and EGL: every other source reaches them through src/platform/.
// A header of those libraries included anywhere else would tie that layer to the desktop.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The library headers of the platform's own: SDL2 and SDL2_mixer, GL ES, EGL.
bool IncludesPlatformLibrary(const std::string& line) {
  // The first character that is not blank must be '#', which is why a commented-out include is not
  // counted.
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return false;
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
  // In "  #  include <SDL2/SDL_log.h>" the '#' is at 2, "include" at 5 and '<' at 13, so the name
  // starts at 14. It keeps its closing mark, which does no harm as only its start is compared.
  i = line.find_first_of("<\"", i + 7);
  if (i == std::string::npos) return false;
  const std::string name = line.substr(i + 1);
  for (const char* prefix : {"SDL", "GLES", "GL/", "EGL", "KHR/"}) {
    // Matches at position 0 only and minds case, so "platform/host/sdl_events.h" passes.
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

TEST(LayerBoundaryTest, TheLineTestSeesEveryKindOfInclude) {
  struct Case {
    const char* line;
    bool platform;
  };
  const Case cases[] = {{"#include <SDL2/SDL.h>", true},
                        {"  #  include <SDL2/SDL_log.h>", true},
                        {"#include <GLES3/gl3.h>", true},
                        {"#include \"SDL.h\"", true},
                        {"#include <EGL/egl.h>", true},
                        {"#include <string>", false},
                        {"#include \"platform/host/sdl_events.h\"", false},
                        {"// #include <SDL2/SDL.h>", false},
                        {"SDL_Log(\"x\");", false}};
  for (const Case& c : cases) EXPECT_EQ(IncludesPlatformLibrary(c.line), c.platform) << c.line;
}

TEST(LayerBoundaryTest, NoSourceOutsideThePlatformIncludesItsLibraries) {
  // Climbs two levels from the test data folder. A trailing slash in the macro would use up one of
  // them.
  const fs::path src = fs::path(QV_TEST_DATA_DIR).parent_path().parent_path() / "src";
  ASSERT_TRUE(fs::is_directory(src / "platform")) << src;
  std::vector<std::string> found;
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), src);
    // Only the top folder is exempt; a folder named platform deeper down is still searched.
    if (*rel.begin() == "platform") continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h" && ext != ".c") continue;
    ++files;
    std::ifstream in(e.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (IncludesPlatformLibrary(line))
        found.push_back(rel.string() + ":" + std::to_string(n) + ": " + line);
    }
  }
  // An empty search would find no offender and pass, so the number of files read is checked too.
  EXPECT_GT(files, 100) << "the source tree was not found whole";
  std::string list;
  // Offenders are gathered first, so one run reports them all.
  for (const std::string& f : found) list += f + "\n";
  EXPECT_TRUE(found.empty()) << list;
}

}  // namespace

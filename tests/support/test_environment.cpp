// The environment every test process runs in, set before main so it holds however the program is
// started (CTest, by hand, a debugger): no window, no sound device, no shader cache on disk, and a data
// folder of its own. CTest runs many processes at once, and tests that write the asset store, the
// preferences or banner copies must not meet another process's files; the folder is removed at exit.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

struct TestEnvironment {
  TestEnvironment() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    const char* base = std::getenv("QV_DATA_DIR");
    const std::string root = base != nullptr && base[0] != '\0' ? base : QV_TEST_OUT_DIR "/data";
    Folder() = root + "/proc-" + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    ::setenv("QV_DATA_DIR", Folder().c_str(), 1);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(Folder(), ignored);
    });
  }
};

const TestEnvironment test_environment;

}  // namespace

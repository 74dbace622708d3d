// Linked into every test program: loads the GL driver stack once at start-up and keeps it loaded.
// Creating and ending GL contexts otherwise unloads and reloads the driver, and the leak checker then
// trips over the thread-local storage of the unloaded copy (or cannot name what the driver leaves).

#include <dlfcn.h>
#include <glob.h>

#include <initializer_list>

namespace {

struct PinGlModules {
  PinGlModules() {
    constexpr int kFlags = RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE;
    for (const char* name :
         {"libglapi.so.0", "libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libgbm.so.1"}) {
      dlopen(name, kFlags);
    }
    glob_t found{};
    if (glob("/usr/lib/*/dri/*swrast_dri.so", 0, nullptr, &found) == 0) {
      for (size_t i = 0; i < found.gl_pathc; ++i) dlopen(found.gl_pathv[i], kFlags);
    }
    globfree(&found);
  }
};

const PinGlModules pin_gl_modules;

}  // namespace

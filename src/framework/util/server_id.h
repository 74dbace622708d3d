#pragma once
// Which server environment the game talks to; the debug facade reports it and the server settings
// choose addresses by it. Values are fixed (they appear in settings).

#include <cstdint>

namespace Id {

enum class Server : int32_t {
  RELEASE = 0,
  STAGING = 1,
  DEVELOP = 2,
  PERSONAL = 3,
};

}  // namespace Id

#pragma once
// The reply envelope's "result": what the server says about a request.

#include <cstdint>

namespace Network {

enum class ResultCode : int32_t {
  NORMAL = 0,             // success: the body is deciphered and decoded
  MAINTENANCE = 1,        // fatal: maintenance window, then restart
  RESOURCE_VER = 2,       // fatal: restart window, then restart
  PACKAGE_VER = 3,        // fatal: restart window, then restart
  RESTART = 4,            // fatal: restart window, then restart
  RETRY_ERROR = 1000,     // fatal: retry-error window, then restart
  USER_ERROR = 1001,      // fatal: user-error window, then restart
  BAN_USER_ERROR = 1002,  // fatal: user-error window, then restart
  TRANS_ERROR = 1003,     // the server names no handling; treated as a transport failure (window, resend)
  ERROR_API = 1004,       // two-button window: resend, or give up through OnError
  MESSAGE_ERROR = 9000,   // as TRANS_ERROR
};

}  // namespace Network

/*
 * Builds the lookup request from the package's project and version, with its own address and AES
 * type.
 */
#include "net/endpoints/api_project_url.h"

#include "framework/core/define.h"
#include "net/client/server_address.h"

namespace Network {

const std::string& ApiGetProjectUrl::URL() {
  static const std::string url = ServerAddress::ProjectManagerUrl();
  return url;
}

// URL() is static, so it can be called before the Api base is constructed.
ApiGetProjectUrl::ApiGetProjectUrl(bool offline) : Api(URL(), offline) {
  SetAesType(AESManager::AESType::PROJECT_MANAGER);
  SendData send;
  send.project = Qv::Define::PROJECT;
  send.version = Qv::Define::VERSION;
  SetSend(method, send);
  SetInfinityRetry(true);
}

}  // namespace Network

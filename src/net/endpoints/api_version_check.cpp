#include "net/endpoints/api_version_check.h"

#include "net/web_utility.h"
#include "net/player_data.h"
#include "platform/preferences.h"

namespace Network {

ApiCheckVersion::ApiCheckVersion(bool offline) : Api(offline) {
  SendData send;
  send.os = WebUtility::GetOs();
  send.hash = Platform::Preferences::GetString(PlayerData::kPrefUserId);
  SetSend(method, send);
  SetInfinityRetry(true);
}

}  // namespace Network

/*
 * The request is filled from preferences at construction, so a user id saved afterwards is not in
 * an already built object.
 */
#include "net/endpoints/api_version_check.h"

#include "net/client/web_utility.h"
#include "net/user/player_data.h"
#include "platform/io/preferences.h"

namespace Network {

ApiCheckVersion::ApiCheckVersion(bool offline) : Api(offline) {
  SendData send;
  send.os = WebUtility::GetOs();
  send.hash = Platform::Preferences::GetString(PlayerData::kPrefUserId);
  SetSend(method, send);
  SetInfinityRetry(true);
}

}  // namespace Network

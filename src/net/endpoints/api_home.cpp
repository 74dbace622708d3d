/*
 * Builds the home and title requests by handing path and record to SetSend; only the title choice
 * carries a value.
 */
#include "net/endpoints/api_home.h"

namespace Network {

ApiHomeLoad::ApiHomeLoad(bool offline) : Api(offline) {
  SetSend(method, SendData{});
}

ApiUserTitleList::ApiUserTitleList(bool offline) : Api(offline) {
  SetSend(method, SendData{});
}

ApiTitleSelect::ApiTitleSelect(int32_t title_id, bool offline) : Api(offline) {
  SendData send;
  send.title_id = title_id;
  SetSend(method, send);
}

}  // namespace Network

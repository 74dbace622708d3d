/*
 * Builds the present box requests; receiving one box sends its uid, while receiving all sends an
 * empty record naming none.
 */
#include "net/endpoints/api_present.h"

namespace Network {

ApiUserPresentList::ApiUserPresentList(bool offline) : Api(offline) {
  SetSend(method, SendData{});
}

ApiPresentReceive::ApiPresentReceive(int32_t box_uid, bool offline) : Api(offline) {
  SendData send;
  send.box_uid = box_uid;
  SetSend(method, send);
}

ApiPresentReceiveAll::ApiPresentReceiveAll(bool offline) : Api(offline) {
  SetSend(method, SendData{});
}

}  // namespace Network

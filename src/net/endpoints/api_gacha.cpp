/*
 * Builds the list and draw requests, for normal play and for the tutorial.
 */
#include "net/endpoints/api_gacha.h"

namespace Network {

ApiGachaList::ApiGachaList(bool offline) : Api(offline) {
  SetSend(method, SendData{});
}

ApiTutorialGachaList::ApiTutorialGachaList(bool offline) : Api(offline) {
  SetSend(method, SendData{});
}

ApiGachaPlay::ApiGachaPlay(int32_t gacha_id, int32_t button_id, bool offline) : Api(offline) {
  SendData send;
  send.gacha_id = gacha_id;
  send.button_id = button_id;
  SetSend(method, send);
}

// Takes the same two ids as ApiGachaPlay, but SendData and method are this class's own, so the
// draw goes to the tutorial path.
ApiTutorialGachaPlay::ApiTutorialGachaPlay(int32_t gacha_id, int32_t button_id, bool offline) : Api(offline) {
  SendData send;
  send.gacha_id = gacha_id;
  send.button_id = button_id;
  SetSend(method, send);
}

}  // namespace Network

/*
 * Each constructor builds a complete tutorial-flag request, with no check for an empty or repeated
 * id; the multi-flag form takes its list by value and moves it into the record.
 */
#include "net/endpoints/api_tutorial.h"

#include <utility>

namespace Network {

ApiTutorialList::ApiTutorialList(bool offline) : Api(offline) {
  SetSend(method, SendData{});
}

ApiTutorialComplete::ApiTutorialComplete(int32_t tutorial_flag_id, bool offline) : Api(offline) {
  SendData send;
  send.tutorial_flag_id = tutorial_flag_id;
  SetSend(method, send);
}

ApiTutorialCompleteMulti::ApiTutorialCompleteMulti(std::vector<int32_t> tutorial_flag_ids, bool offline)
    : Api(offline) {
  SendData send;
  send.tutorial_flag_ids = std::move(tutorial_flag_ids);
  SetSend(method, send);
}

}  // namespace Network

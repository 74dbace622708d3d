/*
 * Builds the quest requests; a single reward is asked for by quest id, while collecting all sends
 * an empty record.
 */
#include "net/endpoints/api_quest.h"

namespace Network {

ApiQuestList::ApiQuestList(bool offline) : Api(offline) {
  SetSend(method, SendData{});
}

ApiGetQuestReward::ApiGetQuestReward(int32_t quest_id, bool offline) : Api(offline) {
  SendData send;
  send.quest_id = quest_id;
  SetSend(method, send);
}

ApiGetQuestRewardAll::ApiGetQuestRewardAll(bool offline) : Api(offline) {
  SetSend(method, SendData{});
}

}  // namespace Network

/*
 * Each constructor passes its endpoint path and a filled record to SetSend, so the request's
 * content is fixed at construction. Endpoints without parameters send an empty record.
 */
#include "net/endpoints/api_chara.h"

#include <utility>

namespace Network {

ApiUserCharaList::ApiUserCharaList(bool offline) : Api(offline) {
  SetSend(method, SendData{});
}

ApiCharaSelect::ApiCharaSelect(int32_t chara_uid, bool offline) : Api(offline) {
  SendData send;
  send.chara_uid = chara_uid;
  SetSend(method, send);
}

ApiCharaPowerUp::ApiCharaPowerUp(int32_t chara_uid, Id::POWER_UP_PLACES place_id, bool offline)
    : Api(offline) {
  SendData send;
  send.chara_uid = chara_uid;
  // The record carries the place as a plain int32_t, and the value is not range-checked here.
  send.place_id = static_cast<int32_t>(place_id);
  SetSend(method, send);
}

ApiCharaMix::ApiCharaMix(int32_t base_uid, std::vector<int32_t> material_uids, bool offline) : Api(offline) {
  SendData send;
  send.base_uid = base_uid;
  // Taken by value and moved, so the list keeps the caller's order without a second copy.
  send.material_uids = std::move(material_uids);
  SetSend(method, send);
}

ApiCharaMaxExtension::ApiCharaMaxExtension(bool offline) : Api(offline) {
  SetSend(method, SendData{});
}

ApiCharaNewFlagDown::ApiCharaNewFlagDown(std::vector<int64_t> chara_uids, bool offline) : Api(offline) {
  SendData send;
  // These uids are 64-bit, unlike the int32_t ones above, so a material list cannot be passed
  // here.
  send.chara_uids = std::move(chara_uids);
  SetSend(method, send);
}

ApiCharaLock::ApiCharaLock(int32_t chara_uid, bool is_lock, bool offline) : Api(offline) {
  SendData send;
  send.chara_uid = chara_uid;
  send.is_lock = is_lock;
  SetSend(method, send);
}

}  // namespace Network

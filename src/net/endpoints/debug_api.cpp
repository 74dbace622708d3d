/*
 * Builds the debug requests in development builds; without QV_DEVELOP this compiles to nothing
 * beyond the include. Inside each constructor, method means that class's own constant, so the path
 * and the SendData type passed to SetSend belong together. Values are copied without range checks,
 * so zero or negative numbers go into the record as given.
 */
#include "net/endpoints/debug_api.h"

#if defined(QV_DEVELOP)

namespace Network {

DebugApiAllCharaCreate::DebugApiAllCharaCreate(bool offline) : Api(offline) {
  SetSend(method, SendData{});
}

DebugApiChangeMoney::DebugApiChangeMoney(int32_t money, bool offline) : Api(offline) {
  SendData send;
  send.money = money;
  SetSend(method, send);
}

// The three balances share one type, so the compiler accepts them in a wrong order; callers must
// keep pay, ads, free.
DebugApiChangeQvCoin::DebugApiChangeQvCoin(int32_t pay, int32_t ads, int32_t free, bool offline)
    : Api(offline) {
  SendData send;
  send.pay = pay;
  send.ads = ads;
  send.free = free;
  SetSend(method, send);
}

DebugApiCharaCreate::DebugApiCharaCreate(int32_t chara_id, int32_t skill_id, bool offline) : Api(offline) {
  SendData send;
  send.chara_id = chara_id;
  send.skill_id = skill_id;
  SetSend(method, send);
}

DebugApiCharaKPChange::DebugApiCharaKPChange(int32_t chara_uid, int32_t kp, bool offline) : Api(offline) {
  SendData send;
  send.chara_uid = chara_uid;
  send.kp = kp;
  SetSend(method, send);
}

DebugApiCharaPowerReset::DebugApiCharaPowerReset(int32_t chara_uid, bool offline) : Api(offline) {
  SendData send;
  send.chara_uid = chara_uid;
  SetSend(method, send);
}

// The first argument picks an owned character and the second a skill, both plain integers that can
// be swapped unnoticed.
DebugApiCharaSkillChange::DebugApiCharaSkillChange(int32_t chara_uid, int32_t skill_id, int32_t skill_lv,
                                                   bool offline)
    : Api(offline) {
  SendData send;
  send.chara_uid = chara_uid;
  send.skill_id = skill_id;
  send.skill_lv = skill_lv;
  SetSend(method, send);
}

DebugApiGachaStateChange::DebugApiGachaStateChange(int32_t gacha_id, int32_t button_id, int32_t play_count,
                                                   int32_t day_count, int32_t wait_time, bool offline)
    : Api(offline) {
  SendData send;
  send.gacha_id = gacha_id;
  send.button_id = button_id;
  send.play_count = play_count;
  send.day_count = day_count;
  send.wait_time = wait_time;
  SetSend(method, send);
}

}  // namespace Network

#endif  // QV_DEVELOP

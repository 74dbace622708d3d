/*
 * Turns the server's character records into CharaData and files them in the list under their uid.
 * SetData and SetDataOw go through AddOw, so the newer record wins and keeps the old position.
 * AddData goes through Add, so a held character stays as it is.
 */
#include "net/user/chara_data.h"

CharaData::CharaData(const Network::Api::CommonCharaResultData& res)
    : UID(res.uid),
      CharaId(res.cid),
      SkillId(res.sid),
      LvSkill(res.slv),
      KP(res.kp),
      TotalKP(res.tkp),
      LvBranch(res.sdw),
      LvMaxSpeed(res.spd),
      LvJump(res.jmp),
      LvFlight(res.fly),
      Lock(res.lck),
      IsNew(res.isnew) {}

CharaData::CharaData(int32_t id, int32_t chara_id)
    : UID(id),
      CharaId(chara_id),
      SkillId(1),
      LvSkill(1),
      KP(0),
      TotalKP(0),
      LvBranch(1),
      LvMaxSpeed(1),
      LvJump(1),
      LvFlight(1),
      Lock(false),
      IsNew(true) {}

void CharaDataList::SetData(const std::vector<Network::Api::CommonCharaResultData>& res) {
  for (const auto& record : res) SetData(record);
}

void CharaDataList::SetData(const Network::Api::CommonCharaResultData& res) {
  AddOw(res.uid, CharaData(res));
}

void CharaDataList::AddData(const std::vector<Network::Api::CommonCharaResultData>& res) {
  for (const auto& record : res) Add(record.uid, CharaData(record));
}

void CharaDataList::SetDataOw(const Network::Api::CommonCharaResultData& res) {
  AddOw(res.uid, CharaData(res));
}

// Each removal moves the later characters down one place, so a pointer got earlier from Item may
// then show another character.
void CharaDataList::RemoveData(const std::vector<int32_t>& uids) {
  for (const int32_t uid : uids) Remove(uid);
}

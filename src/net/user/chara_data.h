#pragma once
// CharaData: one owned character as the server last reported it. CharaDataList: the account's owned
// characters keyed by uid.

#include <cstdint>
#include <vector>

#include "net/user/hold_data_base.h"
#include "net/records/common_records.h"

class CharaData {
 public:
  CharaData() = default;
  explicit CharaData(const Network::Api::CommonCharaResultData& res);
  // A fresh character at level 1 (kept for tools; the server makes every real one).
  CharaData(int32_t id, int32_t chara_id);

  void SetLock(bool is_lock) { Lock = is_lock; }
  void DelNew() { IsNew = false; }

  int32_t UID = 0;         // "uid"
  int32_t CharaId = 0;     // "cid": master character id
  int32_t SkillId = 0;     // "sid"
  int32_t LvSkill = 0;     // "slv"
  int32_t KP = 0;          // "kp": power points
  int32_t TotalKP = 0;     // "tkp"
  int32_t LvBranch = 0;    // "sdw": shadow level
  int32_t LvMaxSpeed = 0;  // "spd"
  int32_t LvJump = 0;      // "jmp"
  int32_t LvFlight = 0;    // "fly"
  bool Lock = false;       // "lck": not offered as combining material
  bool IsNew = false;      // "isnew": shows its new mark
};

class CharaDataList : public HoldDataBase<CharaData> {
 public:
  // Adds each record in order. A uid already held is replaced by the newer record, so the list keeps one
  // character per uid.
  void SetData(const std::vector<Network::Api::CommonCharaResultData>& res);
  void SetData(const Network::Api::CommonCharaResultData& res);
  // Adds the records whose uid is not held yet; a held character keeps its record (goods received).
  void AddData(const std::vector<Network::Api::CommonCharaResultData>& res);
  // Adds or replaces (after a power-up or a combine).
  void SetDataOw(const Network::Api::CommonCharaResultData& res);
  // Removes each uid (the materials of a combine); unknown uids are ignored.
  void RemoveData(const std::vector<int32_t>& uids);
};

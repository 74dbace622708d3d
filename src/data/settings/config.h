#pragma once
// Config: the application's fixed constants; the name length comes from the master constants.

#include <cstdint>

#include "data/master/id_master.h"
#include "data/master/master_data.h"

class Config {
 public:
  static constexpr const char* USER_ID_KEY = "UserId";        // preference key of the login hash
  static constexpr const char* QV_ID_KEY = "QvId";            // preference key of the account-transfer id
  static constexpr const char* INHERIT_ID_KEY = "InheritId";  // id of a made transfer password
  static constexpr int32_t MAX_CURRENCY = 999999;
  static constexpr int32_t MAX_CREDIT = 99999999;
  static constexpr int32_t INHERIT_ID_LENGTH = 12;
  static constexpr int32_t INHERIT_PASS_LENGTH = 12;

  // Read from the master constant NAME_MAX (Id::CONSTANTS::NAME_MAX_) at every call; only once the master
  // data is Ready (0, with an error log, before).
  static int32_t USERNAME_LENGTH() {
    const MasterConstants* constants = MasterData::Constants();
    if (constants == nullptr || !MasterData::Ready()) {
      MasterBase::ReportMissing("Constants (not ready)", static_cast<int32_t>(Id::CONSTANTS::NAME_MAX_));
      return 0;
    }
    return constants->Item(Id::CONSTANTS::NAME_MAX_).value;
  }
};

#pragma once
// Network::Api: the base of every endpoint class. The records every endpoint shares are nested here: the
// request frame (wire/common_send_data.h), the reply envelope (records/common_result_data.h) and the
// common records (records/common_records.h).

namespace Network {

class Api {
 public:
  struct CommonSendData;
  struct CommonResultData;
  struct CommonCharaResultData;
  struct CommonItemResultData;
  struct CommonMoneyResultData;
  struct CommonQvCoinResultData;
  struct CommonReceiveResultData;
  struct CommonTickerResultData;
};

}  // namespace Network

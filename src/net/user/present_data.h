#pragma once
// PresentData: one present box; PresentDataList: boxes keyed by uid. Kept in the user data beside the
// present popup's own list.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/endpoints/api_present.h"
#include "net/user/hold_data_base.h"
#include "net/records/common_records.h"

class PresentData {
 public:
  // A calendar date and time read from the box's expiry text.
  struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
  };

  PresentData() = default;
  PresentData(int32_t uid, bool received, std::string_view limit, std::string title, std::string text,
              std::vector<Network::Api::CommonItemResultData> items);
  explicit PresentData(const Network::ApiUserPresentList::PresentBoxData& data);

  // Reads "yyyy-MM-dd HH:mm:ss" (any non-digit separators, time optional); nullopt when the text holds no
  // valid date.
  static std::optional<DateTime> ParseLimit(std::string_view text);

  int32_t UID = 0;
  bool Received = false;
  std::optional<DateTime> Limit;  // none when the expiry text did not read as a date
  std::string Title;
  std::string Text;
  std::vector<Network::Api::CommonItemResultData> Items;
};

class PlayerData;

class PresentDataList : public HoldDataBase<PresentData> {
 public:
  explicit PresentDataList(const PlayerData* player = nullptr) : player_(player) {}

  void SetData(const std::vector<Network::ApiUserPresentList::PresentBoxData>& res);
  void SetData(const std::vector<PresentData>& boxes);
  // Some box is not yet received.
  bool CheckReceipt() const;
  int32_t HolderMax() const;

 private:
  const PlayerData* player_;
};

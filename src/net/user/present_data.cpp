/*
 * Builds present boxes from the server's list and answers questions about them. The reply
 * constructor replaces missing texts with "" and hands over to the main constructor, which parses
 * the expiry text once, so later readers use Limit and not the string. The list files boxes by
 * uid, a newer box replacing the held one, and reads its capacity from the linked PlayerData.
 */
#include "net/user/present_data.h"

#include <array>
#include <utility>

#include "net/user/player_data.h"

PresentData::PresentData(int32_t uid, bool received, std::string_view limit, std::string title,
                         std::string text, std::vector<Network::Api::CommonItemResultData> items)
    : UID(uid),
      Received(received),
      Limit(ParseLimit(limit)),
      Title(std::move(title)),
      Text(std::move(text)),
      Items(std::move(items)) {}

PresentData::PresentData(const Network::ApiUserPresentList::PresentBoxData& data)
    : PresentData(data.uid, data.rcvd, data.lmt.value_or(std::string()), data.ttl.value_or(std::string()),
                  data.txt.value_or(std::string()), data.itms) {}

// Collects up to six groups of digits and skips everything between them; text after the sixth
// group is not looked at. Groups 2030, 4, 2, 9 and 5 give 9:05:00 on that day, as unread parts
// stay 0.
std::optional<PresentData::DateTime> PresentData::ParseLimit(std::string_view text) {
  std::array<int, 6> parts{};
  size_t count = 0;
  size_t i = 0;
  while (i < text.size() && count < parts.size()) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    int value = 0;
    int digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      // A fifth digit in a row rejects the text, so a date written without separators does not
      // parse; it also keeps value far from overflow.
      if (++digits > 4) return std::nullopt;
      value = value * 10 + (text[i] - '0');
      ++i;
    }
    parts[count++] = value;
  }
  if (count < 3) return std::nullopt;
  DateTime dt{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
  if (dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > 31) return std::nullopt;
  if (dt.hour > 23 || dt.minute > 59 || dt.second > 59) return std::nullopt;
  return dt;
}

void PresentDataList::SetData(const std::vector<Network::ApiUserPresentList::PresentBoxData>& res) {
  for (const auto& box : res) AddOw(box.uid, PresentData(box));
}

void PresentDataList::SetData(const std::vector<PresentData>& boxes) {
  for (const PresentData& box : boxes) AddOw(box.UID, box);
}

bool PresentDataList::CheckReceipt() const {
  for (const PresentData& box : Values()) {
    if (!box.Received) return true;
  }
  return false;
}

int32_t PresentDataList::HolderMax() const {
  return player_ != nullptr ? player_->PresentHolderMax : 0;
}

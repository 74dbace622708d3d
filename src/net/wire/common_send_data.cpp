/*
 * Builds the form that carries one request. Make fixes the hash, date and iv, SetBody enciphers
 * the record with that iv, and FormBody encodes the fields for posting. SetBody must come before
 * FormFields, because body is empty until then.
 */
#include "net/wire/common_send_data.h"

#include "net/client/web_utility.h"
#include "net/wire/form_encoding.h"

namespace Network {

Api::CommonSendData Api::CommonSendData::Make(std::string_view user_hash) {
  CommonSendData frame;
  frame.hash.assign(user_hash);
  frame.date = WebUtility::GetDateString();
  frame.iv = AESManager::RandomString(kIvLength);
  frame.retry = 0;
  return frame;
}

AESManager::Error Api::CommonSendData::SetBody(std::span<const uint8_t> message_pack,
                                               AESManager::AESType type) {
  return AESManager::EncryptBody(iv, message_pack, type, body);
}

std::vector<std::pair<std::string, std::string>> Api::CommonSendData::FormFields() const {
  // Copies the current values, so a raised retry appears only in fields built afterwards.
  return {{"iv", iv}, {"hash", hash}, {"date", date}, {"retry", std::to_string(retry)}, {"body", body}};
}

std::string Api::CommonSendData::FormBody() const {
  return Wire::FormEncode(FormFields());
}

}  // namespace Network

/*
 * Loads a packaged JSON list into one shared vector and hands the texts out by position, so the
 * order of the entries must match the values of Id::USER_TEXT.
 */
#include "data/settings/user_text.h"

#include "data/master/json_helper.h"
#include "framework/util/binary_reader.h"
#include "framework/util/gzip.h"
#include "framework/debug/qv_debug.h"

bool UserText::Init() {
  texts_.clear();
  const Qv::BinaryReader reader{std::string_view(RESOURCE_NAME)};
  if (!reader.Ready()) {
    Qv::QvDebug::LogError("built-in texts: %s is missing", RESOURCE_NAME);
    return false;
  }
  const auto data = reader.Data();
  const std::string text =
      QvUtil::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  auto items = JsonHelper::FromJsonList<Items>(text);
  if (!items) {
    Qv::QvDebug::LogError("built-in texts: %s is not readable", RESOURCE_NAME);
    return false;
  }
  texts_.reserve(items->size());
  for (Items& item : *items) texts_.push_back(std::move(item.ja));
  return true;
}

void UserText::OnDestroy() {
  // Swapping with an empty vector also gives the memory back, which clear() need not do;
  // references obtained from Get dangle afterwards.
  std::vector<std::string>().swap(texts_);
}

const std::string& UserText::Get(Id::USER_TEXT id) {
  const auto i = static_cast<int32_t>(id);
  if (i >= 0 && static_cast<size_t>(i) < texts_.size()) return texts_[static_cast<size_t>(i)];
  ++missing_;
  Qv::QvDebug::Assert("built-in text %d is not there", false, static_cast<int>(i));
  // Static, because the caller receives a reference that must outlive this call.
  static const std::string kNoText;
  return kNoText;
}

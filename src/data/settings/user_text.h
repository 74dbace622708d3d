#pragma once
// UserText: the 28 built-in texts needed before the master data exists or when it cannot be reached
// (system window buttons, start-up messages, communication errors, full download, quit dialog). Read
// from the package text "PkgBytes/UserText" at the application entry and kept until quit. Always the
// Japanese column, whatever the language setting.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/master/id_master.h"

class UserText {
 public:
  // One element of the built-in text file.
  struct Items {
    std::string ja;
    std::string en;
  };

  static constexpr const char* RESOURCE_NAME = "PkgBytes/UserText";

  // False (and no texts) when the file is missing or unreadable.
  static bool Init();
  static void OnDestroy();
  static int Count() { return static_cast<int>(texts_.size()); }

  // The text at that index; an empty text (and an error log) for an index the file does not hold.
  static const std::string& Get(Id::USER_TEXT id);

  static const std::string& YES() { return Get(Id::USER_TEXT::YES); }
  static const std::string& NO() { return Get(Id::USER_TEXT::NO); }
  static const std::string& BACK() { return Get(Id::USER_TEXT::BACK); }
  static const std::string& NEXT() { return Get(Id::USER_TEXT::NEXT); }
  static const std::string& CLOSE() { return Get(Id::USER_TEXT::CLOSE); }
  static const std::string& OK() { return Get(Id::USER_TEXT::OK); }
  static const std::string& START_SAVEDATA_BROKEN() { return Get(Id::USER_TEXT::START_SAVEDATA_BROKEN); }
  static const std::string& START_UP_PACKAGE() { return Get(Id::USER_TEXT::START_UP_PACKAGE); }
  static const std::string& START_UP_MAINTENANCE() { return Get(Id::USER_TEXT::START_UP_MAINTENANCE); }
  static const std::string& START_UP_UPDATE_CHECK() { return Get(Id::USER_TEXT::START_UP_UPDATE_CHECK); }
  static const std::string& START_UP_UPDATE_YES() { return Get(Id::USER_TEXT::START_UP_UPDATE_YES); }
  static const std::string& FULLINSTALL_LOADING() { return Get(Id::USER_TEXT::FULLINSTALL_LOADING); }
  static const std::string& FULLINSTALL_CONFIRM() { return Get(Id::USER_TEXT::FULLINSTALL_CONFIRM); }
  static const std::string& FULLINSTALL_COUNT() { return Get(Id::USER_TEXT::FULLINSTALL_COUNT); }
  static const std::string& WEB_NORMAL_ERROR_TEXT() { return Get(Id::USER_TEXT::WEB_NORMAL_ERROR_TEXT); }
  static const std::string& WEB_NORMAL_ERROR_BTN() { return Get(Id::USER_TEXT::WEB_NORMAL_ERROR_BTN); }
  static const std::string& WEB_API_ERROR_TEXT() { return Get(Id::USER_TEXT::WEB_API_ERROR_TEXT); }
  static const std::string& WEB_API_ERROR_BTN1() { return Get(Id::USER_TEXT::WEB_API_ERROR_BTN1); }
  static const std::string& WEB_API_ERROR_BTN2() { return Get(Id::USER_TEXT::WEB_API_ERROR_BTN2); }
  static const std::string& WEB_RESTART_TEXT() { return Get(Id::USER_TEXT::WEB_RESTART_TEXT); }
  static const std::string& WEB_USER_ERROR_TEXT() { return Get(Id::USER_TEXT::WEB_USER_ERROR_TEXT); }
  static const std::string& WEB_USER_CREATE_ERROR_TEXT() {
    return Get(Id::USER_TEXT::WEB_USER_CREATE_ERROR_TEXT);
  }
  static const std::string& WEB_RETRY_ERROR_TEXT() { return Get(Id::USER_TEXT::WEB_RETRY_ERROR_TEXT); }
  static const std::string& SHARE_URL() { return Get(Id::USER_TEXT::SHARE_URL); }
  static const std::string& QUIT_TEXT() { return Get(Id::USER_TEXT::QUIT_TEXT); }
  static const std::string& QUIT_YES() { return Get(Id::USER_TEXT::QUIT_YES); }
  static const std::string& QUIT_NO() { return Get(Id::USER_TEXT::QUIT_NO); }
  static const std::string& QUIT_CLOSE() { return Get(Id::USER_TEXT::QUIT_CLOSE); }

  // Getter misses since start (tests).
  static int MissingLookups() { return missing_; }

 private:
  static inline std::vector<std::string> texts_;
  static inline int missing_ = 0;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(UserText::Items, ja, en)

#pragma once
// The install-attribution SDK. On the desktop a recorder: every call is logged and kept in memory for
// development and tests, and nothing leaves the machine. The developer key is kept apart from the record
// and never logged.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Attribution {
 public:
  static void SetDeveloperKey(std::string_view key);
  static void SetAppId(std::string_view app_id);
  static void Init(std::string_view developer_key, std::string_view callback_object);
  static void TrackRichEvent(std::string_view name, const std::map<std::string, std::string>& values);
  static void UpdateUninstallToken(std::string_view token);

  // What the stand-in was told.
  struct Record {
    int init_count = 0;
    int developer_key_sets = 0;
    bool developer_key_set = false;  // a non-empty key was given
    std::string app_id;
    std::string callback_object;
    std::vector<std::string> events;  // names, in order
    std::vector<std::string> uninstall_tokens;
  };
  static const Record& Recorded();
  // Tests: whether the SDK holds this key (the key is not readable otherwise).
  static bool DeveloperKeyIs(std::string_view key);
  static void ResetForTest();
};

}  // namespace Platform

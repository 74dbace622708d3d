#pragma once
// Language-name lookup for the debug settings screen.

#include <string_view>

#include "platform/device/system_language.h"

namespace QvUtil {

class Language {
 public:
  // The member whose name equals text exactly (case matters); UNKNOWN when none does.
  static Platform::SystemLanguage StringToSystemLanguage(std::string_view text) {
    for (int i = 0; i < Platform::kSystemLanguageCount; ++i) {
      if (Platform::kSystemLanguageNames[static_cast<size_t>(i)] == text) {
        return static_cast<Platform::SystemLanguage>(i);
      }
    }
    return Platform::SystemLanguage::UNKNOWN;
  }
};

}  // namespace QvUtil

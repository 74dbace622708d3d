#pragma once
// The system-language enumeration. The numbering is stored in the settings record (Japanese 22,
// English 10, Unknown 42), so members are never reordered.

#include <array>
#include <cstdint>
#include <string_view>

namespace Platform {

enum class SystemLanguage : int32_t {
  AFRIKAANS = 0,
  ARABIC = 1,
  BASQUE = 2,
  BELARUSIAN = 3,
  BULGARIAN = 4,
  CATALAN = 5,
  CHINESE = 6,
  CZECH = 7,
  DANISH = 8,
  DUTCH = 9,
  ENGLISH = 10,
  ESTONIAN = 11,
  FAROESE = 12,
  FINNISH = 13,
  FRENCH = 14,
  GERMAN = 15,
  GREEK = 16,
  HEBREW = 17,
  HUNGARIAN = 18,
  ICELANDIC = 19,
  INDONESIAN = 20,
  ITALIAN = 21,
  JAPANESE = 22,
  KOREAN = 23,
  LATVIAN = 24,
  LITHUANIAN = 25,
  NORWEGIAN = 26,
  POLISH = 27,
  PORTUGUESE = 28,
  ROMANIAN = 29,
  RUSSIAN = 30,
  SERBO_CROATIAN = 31,
  SLOVAK = 32,
  SLOVENIAN = 33,
  SPANISH = 34,
  SWEDISH = 35,
  THAI = 36,
  TURKISH = 37,
  UKRAINIAN = 38,
  VIETNAMESE = 39,
  CHINESE_SIMPLIFIED = 40,
  CHINESE_TRADITIONAL = 41,
  UNKNOWN = 42,
};

inline constexpr int kSystemLanguageCount = 43;

// The members' names as text (what the debug settings screen shows and parses), in member order.
inline constexpr std::array<std::string_view, kSystemLanguageCount> kSystemLanguageNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

// "Unknown" for values outside the enumeration (a damaged settings record).
constexpr std::string_view SystemLanguageName(SystemLanguage lang) {
  const auto i = static_cast<int32_t>(lang);
  return i >= 0 && i < kSystemLanguageCount ? kSystemLanguageNames[static_cast<size_t>(i)] : "Unknown";
}

}  // namespace Platform

/*
 * Looks up system texts, fills numbered placeholders and reads the year from date texts. Missing
 * data or malformed input gives an empty, unchanged or -1 result instead of an error.
 */
#include "home/popups/home_text.h"

#include <vector>

#include "data/master/master_data.h"
#include "data/master/master_text_system.h"

namespace Home::HomeText {

std::string Get(Id::SYSTEM_TEXT id) {
  const MasterTextSystem* texts = MasterData::TextSystem();
  return texts != nullptr ? std::string(texts->Item(id)) : std::string();
}

// Copies the format from left to right and never rescans inserted text, so braces inside an
// argument stay literal. With the single argument "3", "{0}/{1}" becomes "3/{1}".
std::string Format(std::string_view format, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> list(args);
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size();) {
    if (format[i] == '{') {
      const size_t close = format.find('}', i + 1);
      // Accepts one or two characters between the braces, so "{}" and "{123}" are copied as
      // written.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
        bool digits = true;
        size_t n = 0;
        for (size_t k = i + 1; k < close; ++k) {
          if (format[k] < '0' || format[k] > '9') digits = false;
          n = n * 10 + static_cast<size_t>(format[k] - '0');
        }
        if (digits && n < list.size()) {
          out += list[n];
          i = close + 1;
          continue;
        }
      }
    }
    out += format[i++];
  }
  return out;
}

int Year(std::string_view date) {
  if (date.size() < 4) return -1;
  int year = 0;
  for (size_t i = 0; i < 4; ++i) {
    if (date[i] < '0' || date[i] > '9') return -1;
    year = year * 10 + (date[i] - '0');
  }
  return year;
}

// "2050-01-01" gives the indefinite text and "2049-12-31" is shown as it is. An empty limit has
// year -1 and comes back empty.
std::string LimitText(std::string_view limit) {
  if (Year(limit) >= 2050) return Get(Id::SYSTEM_TEXT::HOME_NOTICE_INDEFINITE_PERIOD);
  return std::string(limit);
}

}  // namespace Home::HomeText

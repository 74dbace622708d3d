/*
 * Fills placeholders in one pass over the format, so braces inside an argument are copied as they
 * are and not expanded again.
 */
#include "framework/util/text_format.h"

namespace QvUtil {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  size_t extra = 0;
  for (std::string_view a : args) extra += a.size();
  out.reserve(format.size() + extra);
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
        format[i + 1] <= '9') {
      const size_t n = static_cast<size_t>(format[i + 1] - '0');
      if (n < args.size()) {
        out += *(args.begin() + n);
        // Together with the loop's own increment this passes the three characters of "{n}".
        i += 2;
        continue;
      }
    }
    out.push_back(format[i]);
  }
  return out;
}

}  // namespace QvUtil

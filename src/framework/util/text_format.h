#pragma once
// Master and built-in texts carry numbered placeholders "{0}" ... "{9}". This fills them in; a
// placeholder without an argument stays as written. Never a printf-style format: the texts come from
// data, and a '%' in them is only a character.

#include <initializer_list>
#include <string>
#include <string_view>

namespace QvUtil {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace QvUtil

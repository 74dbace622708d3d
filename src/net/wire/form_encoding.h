#pragma once
// application/x-www-form-urlencoded, as the request form is posted: letters, digits and "-_.~" stay, a
// space becomes "+", every other byte (UTF-8 included, and Base64's "+", "/", "=") becomes %XX.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Network::Wire {

std::string FormUrlEncode(std::string_view value);
// name=value pairs joined by "&", in the given order.
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace Network::Wire
